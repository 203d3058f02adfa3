#include "form1.h"

void TForm1::LayoutOutputStatus() {
  Label57 = new TLabel(TabSheet4, QStringLiteral("Port:"));
  Label57->SetBounds(780, 8, 56, 17);
  Edit51 = new TEdit(TabSheet4, QStringLiteral("0"));
  Edit51->SetBounds(840, 4, 120, 22);
  Edit51->SetReadOnly(true);
  Label58 = new TLabel(TabSheet4, QStringLiteral("Status:"));
  Label58->SetBounds(780, 34, 56, 17);
  Edit52 = new TEdit(TabSheet4, QStringLiteral("0"));
  Edit52->SetBounds(840, 30, 120, 22);
  Edit52->SetReadOnly(true);
}
