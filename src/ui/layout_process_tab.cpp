#include "form1.h"

void TForm1::LayoutProcessTab() {
  LayoutSensorDisplay();
}
