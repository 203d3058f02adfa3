// The totals panel below the target display: the view button, the number of the view with
// its unit and gauge, and in the view "ETA" the estimated end in their place.
#include "form1.h"
#include "ui/digital_font.h"

namespace {
const QString kViewHint = QStringLiteral(
    "Umschaltung der Anzeige zwischen \r\nGesamtrast - Restrastzeit & Rastzeitfortschritt\r\nGesamtheizzeit - "
    "Restheizzeit & Heizzeitforttschritt\r\nGesamtprozeß - Gesamtrestzeit & Gesamtfortschritt\r\nETA - Estimated "
    "time of \"abmaischen\" / Hochgerechnete Abmaischzeit");
}  // namespace

void TForm1::LayoutProcessTotals() {
  Panel3 = new TPanel(TabSheet1);
  Panel3->SetBounds(448, 372, 230, 110);

  Button31 = new TButton(Panel3, TotalsViewCaption(TTotalsView::tvRest));
  Button31->SetBounds(6, 6, 218, 28);
  Button31->SetHint(kViewHint);
  Button31->OnClick = [this] { Button31Click(); };

  Edit53 = new TEdit(Panel3, QStringLiteral("90"));
  Edit53->SetBounds(6, 40, 160, 36);
  Edit53->SetReadOnly(true);
  Edit53->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Edit53->setFont(DigitalFont(24));
  Label60 = new TLabel(Panel3, QStringLiteral("min."));
  Label60->SetBounds(172, 40, 52, 36);

  Gauge11 = new TGauge(Panel3);
  Gauge11->SetBounds(6, 82, 218, 22);
  Gauge11->SetBackColor(clBtnFace);
  QPalette fill = Gauge11->palette();
  fill.setColor(QPalette::Highlight, clMoneyGreen);
  // The percentage in the window-text colour over the pale fill as over the background.
  fill.setColor(QPalette::HighlightedText, fill.color(QPalette::WindowText));
  fill.setColor(QPalette::Text, fill.color(QPalette::WindowText));
  Gauge11->setPalette(fill);

  Panel5 = new TPanel(Panel3, QStringLiteral("02.02.2020 00:00 "));
  Panel5->SetBounds(6, 40, 218, 64);
  // Seven segments are wider than the old narrow digital face: smaller, so the date and time fit.
  DigitalLook(Panel5, 20);
  Panel5->CaptionLabel()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Panel5->SetVisible(false);
}
