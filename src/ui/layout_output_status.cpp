#include "form1.h"

// The status boxes sit in the free right part of the tab row, so that what was written and
// where stays in sight on every page.
void TForm1::LayoutOutputStatus() {
  QWidget* client = centralWidget();
  Label57 = new TLabel(client, QStringLiteral("Port:"));
  Label57->SetBounds(640, 3, 36, 17);
  Edit51 = new TEdit(client, QStringLiteral("0"));
  Edit51->SetBounds(678, 1, 110, 20);
  Edit51->SetReadOnly(true);
  Label58 = new TLabel(client, QStringLiteral("Status:"));
  Label58->SetBounds(802, 3, 44, 17);
  Edit52 = new TEdit(client, QStringLiteral("0"));
  Edit52->SetBounds(848, 1, 110, 20);
  Edit52->SetReadOnly(true);
  for (QWidget* w : {static_cast<QWidget*>(Label57), static_cast<QWidget*>(Edit51), static_cast<QWidget*>(Label58),
                     static_cast<QWidget*>(Edit52)}) {
    w->setFocusPolicy(Qt::NoFocus);
    w->raise();
  }
}
