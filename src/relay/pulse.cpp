// The eight pulse handlers: every automatic switching of a relay goes through them. A pair
// of timers alternates a channel; the on-timer's interval is the off phase, the off-timer's
// the on phase.
#include "form1.h"
#include "platform/dispatch.h"
#include "platform/errors.h"
#include "relay/switch_rules.h"

namespace {

struct TPulseChannel {
  TActuatorChannel Index;
  int TActuatorOutputs::*Output;
  int TSetupParameters::*Bit;
  TImage* TForm1::*Image;
  const char* Picture;  // the name in the indicator pictures' file names
  TTimer* TForm1::*OnTimer;
  TTimer* TForm1::*OffTimer;
};

constexpr TPulseChannel kStirrer{acStirrer,
                                 &TActuatorOutputs::StirrerOut,
                                 &TSetupParameters::LptStirrerBit,
                                 &TForm1::Image3,
                                 "Ruehrwerk",
                                 &TForm1::TimerREin,
                                 &TForm1::TimerRAus};
constexpr TPulseChannel kHeating{acHeating,
                                 &TActuatorOutputs::HeatingOut,
                                 &TSetupParameters::LptHeatingBit,
                                 &TForm1::Image2,
                                 "Feuer",
                                 &TForm1::TimerHEin,
                                 &TForm1::TimerHAus};
constexpr TPulseChannel kAlarm{acAlarm,
                               &TActuatorOutputs::AlarmOut,
                               &TSetupParameters::LptAlarmBit,
                               &TForm1::Image6,
                               "Alarm",
                               &TForm1::TimerAEin,
                               &TForm1::TimerAAus};
// Channel 4 pulses only as the cooling relay, so its handlers show the cooling pictures.
constexpr TPulseChannel kRelay4{acRelay4,
                                &TActuatorOutputs::Relay4Out,
                                &TSetupParameters::LptPumpBit,
                                &TForm1::Image4,
                                "Kühlung",
                                &TForm1::TimerKEin,
                                &TForm1::TimerKAus};

// Starts an on or off phase. The relay and the timers come first: a picture that fails
// must neither leave the relay in a state the regulator does not believe nor cut short a
// caller that goes on to disable the on-timer. Enabling a partner that already runs does
// not restart it, so a phase in progress is not lengthened. The partner is enabled only
// after the write, and neither of the channel's timers fires during it: a caller that wants
// the channel to stay off disables the on-timer once this returns, and under a failure
// message of the write the channel's own rhythm must not switch it back on meanwhile.
void StartPhase(TForm1& f, const TPulseChannel& c, bool on) {
  f.Outputs.*c.Output = on ? f.Setup.*c.Bit : 0;
  const uint64_t thisSwitch = ++f.ChannelSwitches[c.Index];
  const TTimer::HandlerScope holdOn(*(f.*c.OnTimer)), holdOff(*(f.*c.OffTimer));
  f.WriteOutputs();
  if (f.ChannelSwitches[c.Index] != thisSwitch) return;  // switched again under a message of the write
  (f.*(on ? c.OnTimer : c.OffTimer))->SetEnabled(false);
  (f.*(on ? c.OffTimer : c.OnTimer))->SetEnabled(true);
  f.ShowIndicator(f.*c.Image, IndicatorPicture(QString::fromUtf8(c.Picture), on));
}

}  // namespace

void TForm1::ShowIndicator(TImage* image, const QString& relative) {
  try {
    image->LoadFromFile(DataPath(relative));
  } catch (const Exception& e) {
    image->Clear();  // no picture rather than one that shows the wrong state
    DeferError(e.Message());
  }
}

void TForm1::TimerREinTimer() { StartPhase(*this, kStirrer, true); }
void TForm1::TimerRAusTimer() { StartPhase(*this, kStirrer, false); }
void TForm1::TimerHEinTimer() { StartPhase(*this, kHeating, true); }
void TForm1::TimerHAusTimer() { StartPhase(*this, kHeating, false); }
void TForm1::TimerAEinTimer() { StartPhase(*this, kAlarm, true); }
void TForm1::TimerAAusTimer() { StartPhase(*this, kAlarm, false); }
void TForm1::TimerKEinTimer() { StartPhase(*this, kRelay4, true); }
void TForm1::TimerKAusTimer() { StartPhase(*this, kRelay4, false); }
