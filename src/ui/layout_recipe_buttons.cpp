// "Settings speichern" below the view buttons, and the recipe buttons' handlers.
#include "form1.h"

void TForm1::LayoutRecipeButtons() {
  Button17 = new TButton(Panel7, QStringLiteral("Settings speichern"));
  Button17->SetBounds(6, 266, 92, 34);
  QFont small = Button17->font();  // the caption fits the panel's width
  small.setPointSizeF(small.pointSizeF() * 0.72);
  Button17->setFont(small);
  BitBtn8->OnClick = [this] { BitBtn8Click(); };
  BitBtn9->OnClick = [this] { BitBtn9Click(); };
  Button17->OnClick = [this] { Button17Click(); };
}
