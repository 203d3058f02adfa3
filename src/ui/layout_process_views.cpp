// The view buttons under the recipe buttons, and the hints of the recipe buttons.
#include "form1.h"

void TForm1::LayoutProcessViews() {
  BitBtn9->SetHint(QStringLiteral("Rezept speichern"));
  BitBtn8->SetHint(QStringLiteral("Rezept laden"));
  // 75 characters with the line break counted as CR LF: shown for 3.75 s.
  const QString hint = QStringLiteral("Umschaltung der Ansicht zwischen:\r\nAutomatikbetrieb und manueller Steuerung");
  BitBtn10 = new TBitBtn(Panel7, QStringLiteral("  Manuell  "));
  BitBtn11 = new TBitBtn(Panel7, QStringLiteral("Automatik "));
  for (TBitBtn* b : {BitBtn10, BitBtn11}) {
    b->SetBounds(6, 96, 92, 34);
    b->SetHint(hint);
  }
  BitBtn11->SetVisible(false);
  BitBtn10->OnClick = [this] { BitBtn10Click(); };
  BitBtn11->OnClick = [this] { BitBtn11Click(); };
}
