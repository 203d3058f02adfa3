// "Settings speichern" on the options panel, below the alarm-mode button, and the recipe
// buttons' handlers.
#include "form1.h"

void TForm1::LayoutRecipeButtons() {
  Button17 = new TButton(Panel2, QStringLiteral("Settings speichern"));
  Button17->SetBounds(294, 148, 140, 26);
  BitBtn8->OnClick = [this] { BitBtn8Click(); };
  BitBtn9->OnClick = [this] { BitBtn9Click(); };
  Button17->OnClick = [this] { Button17Click(); };
}
