// "Settings speichern" below the view buttons, and the recipe buttons' handlers. The box
// "Sensor überwachen" below "Log schreiben" is made here unless the watchdog made it.
#include "form1.h"

void TForm1::LayoutRecipeButtons() {
  Button17 = new TButton(Panel7, QStringLiteral("Settings speichern"));
  Button17->SetBounds(6, 266, 92, 34);
  QFont small = Button17->font();  // the caption fits the panel's width
  small.setPointSizeF(small.pointSizeF() * 0.72);
  Button17->setFont(small);
  if (!CheckBox33) {
    CheckBox33 = new TCheckBox(Panel2, QStringLiteral("Sensor überwachen"), true);
    CheckBox33->SetBounds(6, 120, 140, 22);
  }
  BitBtn8->OnClick = [this] { BitBtn8Click(); };
  BitBtn9->OnClick = [this] { BitBtn9Click(); };
  Button17->OnClick = [this] { Button17Click(); };
}
