// The sensor scripts' buttons (settings tab), the restart by double-click on the
// thermometer, the simulation's button, slider and label, and the watchdog's box on Panel2.
// Runs after both tabs are laid out: it wires controls of each.
#include "form1.h"

using namespace Qt::Literals::StringLiterals;

void TForm1::LayoutSensorScripts() {
  Button26->OnClick = [this] { Button26Click(); };
  Button27->OnClick = [this] { Button27Click(); };
  Button28->OnClick = [this] { Button28Click(); };
  Image1->SetHint(
      u"Analoge Ist-Temperatur-Anzeige:\r\nDurch Doppel-Klick auf diese Anzeige kann die Temperatur-\r\n"
      u"messung im Störungsfall neu gestartet werden."_s);
  Image1->OnDblClick = [this] { Image1DblClick(); };

  Button20 = new TButton(Panel12, u"Simulation Ein"_s);
  Button20->SetBounds(16, 192, 224, 36);
  Button20->OnClick = [this] { Button20Click(); };
  // The slider's ends lie at the thermometer's 100 °C and 0 °C marks.
  TrackBar1 = new TTrackBar(TabSheet1, 0, 1000, 100, 790);
  TrackBar1->SetBounds(Image1->Left(), Image1->Top() + 48, 28, 348);
  TrackBar1->SetVisible(false);
  Label66 = new TLabel(TabSheet1, u"Temperaturmessung simuliert"_s);
  // In the picture's free strip above the frame.
  Label66->SetBounds(Image1->Left(), Image1->Top() + 3, Image1->width(), 18);
  Label66->setAlignment(Qt::AlignCenter);
  Label66->SetVisible(false);
  SimulationTimer->OnTimer = [this] { SimulationTimerTimer(); };

  CheckBox33 = new TCheckBox(Panel2, u"Sensor überwachen"_s, true);
  CheckBox33->SetBounds(6, 120, 140, 22);
  CheckBox33->SetHint(
      u"Sensorüberwachung:\r\nÄndert sich die Temperatur-Log-Datei zu lange nicht\r\n"
      u"wird ein Alarm ausgelöst."_s);
  Ueberwachungstimer->OnTimer = [this] { UeberwachungstimerTimer(); };
}
