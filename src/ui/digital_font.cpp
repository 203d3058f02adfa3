#include "ui/digital_font.h"

#include <QFontDatabase>
#include <QStringList>

QFont DigitalFont(int pixelSize) {
  static const bool seven = QFontDatabase::families().contains(QStringLiteral("DSEG7 Classic"));
  QFont font(seven ? QStringLiteral("DSEG7 Classic") : QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixelSize);
  font.setBold(true);
  return font;
}
