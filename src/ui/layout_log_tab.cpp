/*
 * Puts three buttons in the column from x 790 of TabSheet2, then calls LayoutLogView. Button18 and
 * Button23 start disabled, so they cannot be clicked until other code enables them, and no click
 * handler is set here.
 */
#include "form1.h"

void TForm1::LayoutLogTab() {
  QWidget* tab = TabSheet2;
  BitBtn12 = new TBitBtn(tab, QStringLiteral("  Log laden  "));
  BitBtn12->SetBounds(790, 10, 170, 30);
  BitBtn12->SetHint(QStringLiteral("Log-Datei laden"));
  Button18 = new TButton(tab, QStringLiteral("Aktualisieren"));
  Button18->SetBounds(790, 90, 170, 30);
  Button18->SetHint(QStringLiteral("Grafik während des Brauprozesses einmalig aktuallisieren."));
  Button18->SetEnabled(false);
  Button23 = new TButton(tab, QStringLiteral("AutoUpdate Ein"));
  Button23->SetBounds(790, 130, 170, 30);
  Button23->SetHint(QStringLiteral("Grafik während des Brauprozesses zyklisch aktuallisieren."));
  Button23->SetEnabled(false);
  LayoutLogView();
}
