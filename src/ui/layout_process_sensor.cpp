
#include "form1.h"
#include "platform/errors.h"
#include "platform/file_utils.h"
#include "ui/digital_font.h"

void TForm1::LayoutSensorDisplay() {
  Image1 = new TImage(TabSheet1, false);
  Image1->SetBounds(792, 2, 177, 470);
  // The picture of the form, at the placeholder's 21 °C, until the first reading loads one;
  // also what a failed start-up leaves on screen.
  // A picture that cannot be loaded (damaged, a pipe in its place) leaves the frame empty:
  // nothing outside a handler may raise, the window is still being built.
  const QString picture = DataPath(QStringLiteral("Graphics\\Thermo21.jpg"));
  try {
    if (PathExists(picture)) Image1->LoadFromFile(picture);
  } catch (const Exception&) {
  }
  Panel1 = new TPanel(TabSheet1, QStringLiteral("21.0 °C"));
  Panel1->SetBounds(792, 476, 177, 44);
  DigitalLook(Panel1, 26);
  Label63 = new TLabel(TabSheet1, QStringLiteral("IST"));
  Label63->SetBounds(792, 522, 177, 16);
  Label63->setAlignment(Qt::AlignCenter);
}
