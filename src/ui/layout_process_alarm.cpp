// The alarm-mode button below the alarm picture on Panel2, and the handlers of the manual
// buttons on Panel12.
#include "form1.h"

void TForm1::LayoutProcessAlarm() {
  Button1 = new TButton(Panel2, QStringLiteral("Alarm pulsen"));
  Button1->SetBounds(320, 118, 114, 26);
  QFont bold = Button1->font();
  bold.setBold(true);
  Button1->setFont(bold);

  Button1->OnClick = [this] { Button1Click(); };
  Button8->OnClick = [this] { Button8Click(); };
  Button9->OnClick = [this] { Button9Click(); };
  Button10->OnClick = [this] { Button10Click(); };
  Button11->OnClick = [this] { Button11Click(); };
}
