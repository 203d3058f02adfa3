// The alarm-mode button and the four manual buttons. The manual buttons switch a channel
// by hand and leave the pulse timers alone.
#include "form1.h"
#include "relay/switch_rules.h"

namespace {

// The caption names the manual state; the picture shares the channel's indicator.
void PressManual(TForm1& f, TActuatorChannel channel, TButton* button, int& output, int bit, const QString& name,
                 TImage* image, const QString& picture) {
  const TManualPress press = ManualPress(button->Caption(), name);
  button->SetCaption(press.Caption);
  output = press.On ? bit : 0;
  const uint64_t thisSwitch = ++f.ChannelSwitches[channel];
  f.WriteOutputs();
  if (f.ChannelSwitches[channel] != thisSwitch) return;  // the picture is the newer switch's
  f.ShowIndicator(image, IndicatorPicture(picture, press.On));
}

}  // namespace

// A running alarm timer whose interval changes starts its period anew, so a new mode takes
// effect within one period even while the alarm sounds.
void TForm1::Button1Click() {
  const std::optional<TAlarmSignalMode> next = NextAlarmSignalMode(Button1->Caption());
  if (!next) return;
  Button1->SetCaption(next->Caption);
  TimerAEin->SetInterval(next->OffPhaseMs);
  TimerAAus->SetInterval(next->OnPhaseMs);
}

void TForm1::Button8Click() {
  PressManual(*this, acStirrer, Button8, Outputs.StirrerOut, Setup.LptStirrerBit, QStringLiteral("Rührwerk"), Image3,
              QStringLiteral("Ruehrwerk"));
}

void TForm1::Button9Click() {
  PressManual(*this, acHeating, Button9, Outputs.HeatingOut, Setup.LptHeatingBit, QStringLiteral("Heizung"), Image2,
              QStringLiteral("Feuer"));
}

void TForm1::Button10Click() {
  PressManual(*this, acRelay4, Button10, Outputs.Relay4Out, Setup.LptPumpBit, Relay4Role, Image4, Relay4Role);
}

void TForm1::Button11Click() {
  PressManual(*this, acAlarm, Button11, Outputs.AlarmOut, Setup.LptAlarmBit, QStringLiteral("Alarm"), Image6,
              QStringLiteral("Alarm"));
}
