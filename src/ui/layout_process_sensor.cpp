#include <QFontDatabase>

#include "form1.h"

namespace {
// The temperature displays read like a digital instrument where the seven-segment font is
// installed.
void DigitalLook(TPanel* panel) {
  const QString family = QStringLiteral("DSEG7 Classic");
  QFont font = QFontDatabase::families().contains(family) ? QFont(family, 18) : QFont(QStringLiteral("Sans"), 20, QFont::Bold);
  panel->CaptionLabel()->setFont(font);
  panel->SetColor(Qt::black);
  QPalette p = panel->CaptionLabel()->palette();
  p.setColor(QPalette::WindowText, QColor(255, 40, 40));
  panel->CaptionLabel()->setPalette(p);
  panel->setFrameShadow(QFrame::Sunken);
}
}  // namespace

void TForm1::LayoutSensorDisplay() {
  Image1 = new TImage(TabSheet1, false);
  Image1->SetBounds(792, 2, 177, 470);
  Panel1 = new TPanel(TabSheet1, QStringLiteral("21.0 °C"));
  Panel1->SetBounds(792, 476, 177, 40);
  DigitalLook(Panel1);
  Label63 = new TLabel(TabSheet1, QStringLiteral("IST"));
  Label63->SetBounds(762, 488, 26, 16);
  Label63->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  if (!Panel4) {
    Panel4 = new TPanel(TabSheet1, QStringLiteral("78.0 °C"));
    Panel4->SetBounds(792, 520, 177, 40);
    DigitalLook(Panel4);
  }
}
