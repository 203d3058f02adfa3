/*
 * Gives a panel's caption its digital font and colours, picking the family by what is installed.
 */
#include "ui/digital_font.h"

#include <QFontDatabase>
#include <QStringList>

#include "platform/controls.h"

QFont DigitalFont(int pixelSize) {
  // The family list is searched on the first call only; a font installed later counts after a
  // restart.
  static const bool seven = QFontDatabase::families().contains(QStringLiteral("DSEG7 Classic"));
  QFont font(seven ? QStringLiteral("DSEG7 Classic") : QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixelSize);
  font.setBold(true);
  return font;
}

void DigitalLook(TPanel* panel, int pixelSize) {
  panel->CaptionLabel()->setFont(DigitalFont(pixelSize));
  panel->SetColor(Qt::black);
  QPalette p = panel->CaptionLabel()->palette();
  p.setColor(QPalette::WindowText, QColor(255, 40, 40));
  panel->CaptionLabel()->setPalette(p);
  panel->setFrameShadow(QFrame::Sunken);
}
