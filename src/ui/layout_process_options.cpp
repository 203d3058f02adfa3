// The heating options on Panel2, beside "Log schreiben"; the place below it stays free for
// the sensor watchdog's box. All three are ticked when the window opens and are not locked
// while the process runs: the regulators read them at every tick.
#include "form1.h"

void TForm1::LayoutProcessOptions() {
  struct Option {
    TCheckBox*& box;
    const char* caption;
    int left, top, width;
  };
  for (const Option& o :
       {Option{CheckBox34, "Heizung gepulst", 150, 94, 140}, Option{CheckBox36, "Heizung Gradient", 294, 94, 140},
        Option{CheckBox37, "Temperatur Hysterese", 150, 120, 166}}) {
    o.box = new TCheckBox(Panel2, QString::fromUtf8(o.caption), true);
    o.box->SetBounds(o.left, o.top, o.width, 22);
  }
}
