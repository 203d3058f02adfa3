// Rest jumps and minute corrections. They change only the run state; the sequencer's next
// tick makes everything else (target, stirrer, display, brewer call) follow from it.
#include "form1.h"
#include "platform/clock.h"
#include "process/jumps_rules.h"

namespace {

TJumpRests ReadJumpRests(const TForm1& f) {
  TJumpRests rests;
  for (int i = 1; i <= 10; ++i)
    rests[i] = {f.RestEnabled[i]->Checked(), f.RestDuration[i]->Text(), f.RestRemaining[i]->Text(),
                f.RestGauge[i]->Progress(),  f.RestTimingStarted[i],    f.ZeroRestPending[i]};
  return rests;
}

}  // namespace

// A waiting rest's start tick is re-armed by every tick, so there a correction is undone
// at once; a running rest ends a minute later or earlier.
void TForm1::BitBtn6Click() { RestStartTick = RestStartTickPlusMinute(RestStartTick); }

void TForm1::BitBtn7Click() { RestStartTick = RestStartTickMinusMinute(RestStartTick); }

// A rest finished here raises no brewer call: its time does not run out in a tick.
void TForm1::BitBtn5Click() {
  if (!ProcessRunning) return;
  const TJump<TForwardAction> jump = FindForwardJump(ReadJumpRests(*this));
  const int i = jump.Rest;
  switch (jump.Kind) {
    case TForwardAction::faStartClock:
      RestTimingStarted[i] = true;
      RestStartTick = GetTickCount();
      break;
    case TForwardAction::faFinish:
      RestRemaining[i]->SetText(QStringLiteral("0"));
      RestGauge[i]->SetProgress(100);
      RestTimingStarted[i] = true;
      ZeroRestPending[i] = false;
      break;
    case TForwardAction::faNone:
      break;
  }
  // Only the remaining texts count: pending zero rests do not keep the run going.
  RemainingRestTotal = SumOfRemainingTimes();
  if (RemainingRestTotal == 0) {
    BitBtn3Click();
    Edit53->SetText(QStringLiteral("0"));
    Gauge11->SetProgress(100);
  } else {
    Timer2->SetEnabled(true);
  }
}

// The rest found waits again from its full duration; the tick run at once re-arms its
// start, and the rests after it lose their highlight. Those rests are to be reached anew,
// so none of them may keep a started clock (the restarted current rest, started again by
// the tick of a press just before, or one a forward jump started): it would count from the
// start of an earlier rest and keep that rest's target.
void TForm1::BitBtn4Click() {
  if (!ProcessRunning) return;
  const TJump<TBackwardAction> jump = FindBackwardJump(ReadJumpRests(*this));
  if (const int i = jump.Rest) {
    RestRemaining[i]->SetText(RestDuration[i]->Text());
    RestGauge[i]->SetProgress(0);
    for (int j = i; j <= 10; ++j) RestTimingStarted[j] = false;
    if (jump.Kind == TBackwardAction::baReopenZero) ZeroRestPending[i] = true;
    if (i < 10) RestEnabled[i + 1]->SetColor(clBtnFace);
  }
  Timer2Timer();
}
