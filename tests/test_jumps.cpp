// Rest jumps and minute corrections: which rest a jump acts on, and whole runs in virtual time.
#include <gtest/gtest.h>

#include <limits>

#include "platform/clock.h"
#include "process/jumps_rules.h"
#include "rest_helpers.h"

namespace {

// Checks which rest a jump button acts on and what the press does to a brewing run. The first
// tests feed hand-built rest tables straight to the rule functions and need no form. The others
// drive a whole kettle: BitBtn1 starts or resumes, BitBtn2 pauses, BitBtn5 jumps forward, BitBtn4
// back, and BitBtn6 and BitBtn7 add or take a minute. Time passes only through k.advance, whose
// ticks refresh the displays and move to the next rest. The rests share one start time,
// RestStartTick, so a jump or correction that moves it shifts whichever rest is being timed.
// Remaining minutes are shown rounded up.
const QString kEndMessage = QStringLiteral("Brauvorgang wurde beendet \r- mit OK fortsetzen!");

// Rests described compactly: enabled, duration, remaining, progress, started, zero pending.
TJumpRests Rests(std::initializer_list<std::pair<int, TJumpRest>> given) {
  TJumpRests rests;
  for (int i = 1; i <= 10; ++i) rests[i] = {false, "0", "0", 0, false, false};
  for (const auto& [i, r] : given) rests[i] = r;
  return rests;
}

// The walk goes up from rest 1 and passes only rests that are started and finished. Where it
// stops, an unstarted rest gets its clock started and a started one is finished.
TEST(JumpRules, ForwardActsOnTheFirstRestNotStartedOrNotFinished) {
  struct Case {
    const char* what;
    TJumpRests rests;
    int rest;
    TForwardAction action;
  };
  const TJumpRest finished{true, "10", "0", 100, true, false};
  const std::vector<Case> cases{
      {"a waiting first rest starts its clock", Rests({{1, {true, "10", "10", 0, false, false}}}), 1,
       TForwardAction::faStartClock},
      {"a disabled rest is never started, so the walk stops there", Rests({}), 1, TForwardAction::faStartClock},
      {"a running rest is finished",
       Rests({{1, finished}, {2, {true, "60", "30", 50, true, false}}, {3, {true, "5", "5", 0, false, false}}}), 2,
       TForwardAction::faFinish},
      {"a started zero rest still pending is finished", Rests({{1, {true, "0", "0", 0, true, true}}}), 1,
       TForwardAction::faFinish},
      {"after a finished rest the next one waits", Rests({{1, finished}, {2, {true, "5", "5", 0, false, false}}}), 2,
       TForwardAction::faStartClock},
  };
  for (const Case& c : cases) {
    const TJump<TForwardAction> j = FindForwardJump(c.rests);
    EXPECT_EQ(j.Rest, c.rest) << c.what;
    EXPECT_EQ(j.Kind, c.action) << c.what;
  }
  TJumpRests allDone;
  // Odd rests are disabled and even ones enabled, yet all are started and at 100 %, so being
  // disabled alone does not stop the forward walk. With nothing left to act on, the result is
  // faNone with rest 0.
  for (int i = 1; i <= 10; ++i) allDone[i] = {i % 2 == 0, "10", "0", 100, true, false};
  EXPECT_EQ(FindForwardJump(allDone).Kind, TForwardAction::faNone);
  EXPECT_EQ(FindForwardJump(allDone).Rest, 0);
}

// The walk looks for the highest enabled rest that has either progress or a zero duration already
// passed. A zero rest never gains progress, so its started and pending flags decide: started and
// no longer pending means passed.
TEST(JumpRules, BackwardActsOnTheLastPassedZeroRestOrRestWithProgress) {
  struct Case {
    const char* what;
    TJumpRests rests;
    int rest;
    TBackwardAction action;
  };
  const TJumpRest finished{true, "10", "0", 100, true, false};
  const std::vector<Case> cases{
      {"a running rest starts over", Rests({{1, finished}, {2, {true, "60", "36", 40, true, false}}}), 2,
       TBackwardAction::baRestart},
      {"a current rest at 0 % is passed over", Rests({{1, finished}, {2, {true, "60", "60", 0, true, false}}}), 1,
       TBackwardAction::baRestart},
      {"a passed zero rest becomes pending again",
       Rests({{1, finished}, {2, {true, "0", "0", 0, true, false}}, {3, {true, "10", "10", 0, false, false}}}), 2,
       TBackwardAction::baReopenZero},
      {"a pending zero rest is passed over", Rests({{1, finished}, {2, {true, "0", "0", 0, false, true}}}), 1,
       TBackwardAction::baRestart},
      {"a disabled rest is passed over whatever it shows", Rests({{3, {false, "0", "0", 100, true, false}}}), 0,
       TBackwardAction::baNone},
      {"the first rest waiting: nothing", Rests({{1, {true, "10", "10", 0, false, false}}}), 0,
       TBackwardAction::baNone},
      {"the duration compares as typed", Rests({{1, {true, "00", "0", 100, true, false}}}), 1,
       TBackwardAction::baRestart},
  };
  for (const Case& c : cases) {
    const TJump<TBackwardAction> j = FindBackwardJump(c.rests);
    EXPECT_EQ(j.Rest, c.rest) << c.what;
    EXPECT_EQ(j.Kind, c.action) << c.what;
  }
}

TEST(JumpRules, MinuteCorrectionsWrapAround) {
  const uint32_t max = std::numeric_limits<uint32_t>::max();
  EXPECT_EQ(RestStartTickPlusMinute(1000), 61000u);
  EXPECT_EQ(RestStartTickMinusMinute(61000), 1000u);
  // The tick count is unsigned 32 bit, so 30000 - 60000 gives 2^32 - 30000, which is max - 29999.
  // The next line adds the minute back and passes zero again to reach 30000.
  EXPECT_EQ(RestStartTickMinusMinute(30000), max - 29999);
  EXPECT_EQ(RestStartTickPlusMinute(max - 29999), 30000u);
}

// A kettle whose rests the test sets up; Start pressed by the test.
struct Jumps : ::testing::Test {
  Kettle k;
  // Bound to the form inside k, so k must stay declared before it: members are initialised in the
  // order of declaration.
  TForm1& f = *k.form;
  Jumps() { f.CheckBox33->SetChecked(false); }  // the temperature tick is held: the watchdog would warn
  void Start(const char* mode = "Temperaturunabhängig") {
    PickStartMode(f, QString::fromUtf8(mode));
    f.BitBtn1->Click();
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(f.ProcessRunning);
  }
  // Only the dialogs other than the end message of Stop.
  size_t PromptsShown() const {
    size_t n = 0;
    for (const QString& t : k.dialogs.Texts()) n += t != kEndMessage;
    return n;
  }
};

// Five presses turn 60 minutes into 65, or 3900 s. One second in, a single press leaves 60 min 59
// s, shown as 61, and the gauge stays at 0 although the rest now has more than its full time left.
// At 3899 s the last second still shows as 1.
TEST_F(Jumps, PlusMinuteFiveTimesEndsTheRestFiveMinutesLater) {
  SetRest(f, 1, "65", "60");
  SetRest(f, 2, "70", "10");
  Start();
  f.BitBtn6->Click();
  k.advance(1s);
  EXPECT_EQ(f.Edit21->Text(), "61");
  EXPECT_EQ(f.Gauge1->Progress(), 0);
  for (int n = 0; n < 4; ++n) f.BitBtn6->Click();
  k.advance(3899s - 1s);
  EXPECT_EQ(f.Edit21->Text(), "1");
  EXPECT_EQ(f.CurrentRest, 1);
  k.advance(1s);
  EXPECT_EQ(f.Edit21->Text(), "0");
}

// With 30 s left, one press puts the end 30 s into the past and five presses 270 s. The display
// must stop at 0 and the gauge at 100 in each case. The change to rest 2 comes one tick after the
// rest shows 0.
TEST_F(Jumps, MinusMinuteNearTheEndEndsTheRestAtTheNextTickNeverBelowZero) {
  for (int presses : {1, 2, 5}) {
    SCOPED_TRACE(presses);
    Kettle k;
    TForm1& f = *k.form;
    SetRest(f, 1, "65", "10");
    SetRest(f, 2, "70", "10");
    PickStartMode(f, "Temperaturunabhängig");
    f.BitBtn1->Click();
    k.advance(570s);  // 30 s left
    EXPECT_EQ(f.Edit21->Text(), "1");
    for (int n = 0; n < presses; ++n) f.BitBtn7->Click();
    k.advance(1s);
    EXPECT_EQ(f.Edit21->Text(), "0");
    EXPECT_EQ(f.Gauge1->Progress(), 100);
    k.advance(1s);
    EXPECT_EQ(f.CurrentRest, 2);
    EXPECT_EQ(f.Edit21->Text(), "0");
  }
}

// While a rest waits for its temperature, every tick sets RestStartTick to the current time, which
// overwrites the two added minutes.
TEST_F(Jumps, CorrectionOfAWaitingRestIsUndoneByTheNextTick) {
  SetRest(f, 1, "65", "60");
  f.ActualTemperature = 50.0L;
  Start("Bei Rasttemperaturüberschreitung");
  k.advance(10s);
  f.BitBtn6->Click();
  f.BitBtn6->Click();
  k.advance(1s);
  EXPECT_EQ(f.RestStartTick, GetTickCount());
  f.ActualTemperature = 65.0L;
  // The first of the 61 ticks starts the clock at exactly the target temperature. The other 60 s
  // bring 60 minutes down to 59.
  k.advance(61s);  // starts in the next tick, a full hour from then
  EXPECT_EQ(f.Edit21->Text(), "59");
}

TEST_F(Jumps, CorrectionWhileIdleDoesNotReachTheNextRun) {
  const uint32_t before = f.RestStartTick;
  f.BitBtn7->Click();
  EXPECT_EQ(f.RestStartTick, before - 60000u) << "the minute buttons act in every state";
  SetRest(f, 1, "65", "60");
  Start();
  k.advance(60s);
  // Start sets a new start time. Had the minute taken while idle survived, this would read 58.
  EXPECT_EQ(f.Edit21->Text(), "59");
}

TEST_F(Jumps, CorrectionDuringPauseStaysInForce) {
  SetRest(f, 1, "65", "60");
  Start();
  k.advance(120s);
  EXPECT_EQ(f.Edit21->Text(), "58");
  f.BitBtn2->Click();
  ASSERT_TRUE(f.ProcessPaused);
  f.BitBtn6->Click();
  k.advance(300s);
  f.BitBtn1->Click();
  ASSERT_TRUE(f.ProcessRunning);
  k.advance(1s);
  // 60 minutes plus 1 minus the 2 already run leaves 59, and the second after resuming rounds back
  // up to 59. A lost correction would show 58, and counting the 300 s of pause would show 54.
  EXPECT_EQ(f.Edit21->Text(), "59");
}

TEST_F(Jumps, ForwardStartsTheClockOfAWaitingRestAndKeepsItsTarget) {
  SetRest(f, 1, "65", "60");
  SetRest(f, 2, "72", "10");
  f.ActualTemperature = 50.0L;
  Start("Bei Rasttemperaturüberschreitung");
  k.advance(5s);
  f.BitBtn5->Click();
  EXPECT_TRUE(f.RestTimingStarted[1]);
  EXPECT_EQ(f.RestStartTick, GetTickCount());
  k.advance(60s);
  EXPECT_EQ(f.Edit21->Text(), "59");
  // The mash is still at 50, so the jump overrides only the wait for the temperature, not the
  // temperature aimed at.
  EXPECT_EQ(f.Panel4->Caption(), "65.0 °C");
  EXPECT_EQ(f.CurrentRest, 1);
}

// The first press starts the clock of the waiting rest and the second finishes it, both without a
// tick in between. CheckBox11 asks for a brewer call at the end of rest 1, and a rest skipped this
// way must not raise it.
TEST_F(Jumps, ForwardTwiceSkipsAWaitingRestWithoutItsBrewerCall) {
  SetRest(f, 1, "65", "60");
  f.CheckBox11->SetChecked(true);
  f.Edit63->SetText("Malz zugeben");
  SetRest(f, 2, "72", "10");
  f.ActualTemperature = 50.0L;
  Start("Bei Rasttemperaturüberschreitung");
  k.advance(3s);
  f.BitBtn5->Click();
  f.BitBtn5->Click();
  EXPECT_EQ(f.Edit21->Text(), "0");
  EXPECT_EQ(f.Gauge1->Progress(), 100);
  k.advance(5s);
  EXPECT_EQ(f.CurrentRest, 2);
  EXPECT_EQ(f.Panel4->Caption(), "72.0 °C");
  EXPECT_FALSE(f.BrewerCallPending);
  EXPECT_EQ(PromptsShown(), 0u);
}

// The run ends inside the click itself, with no tick needed. The five seconds afterwards would
// show a second end message if a leftover tick stopped the run again.
TEST_F(Jumps, ForwardOnTheRunningLastRestEndsTheRun) {
  SetRest(f, 1, "65", "60");
  Start();
  k.advance(600s);
  f.BitBtn5->Click();
  EXPECT_FALSE(f.ProcessRunning);
  EXPECT_TRUE(f.ProcessStopped);
  EXPECT_EQ(k.dialogs.Texts(), std::vector<QString>{kEndMessage});
  EXPECT_EQ(f.Edit53->Text(), "0");
  EXPECT_EQ(f.Gauge11->Progress(), 100);
  EXPECT_EQ(f.Outputs.HeatingOut, 0);
  k.advance(5s);
  EXPECT_EQ(k.dialogs.shown.size(), 1u) << "Stop ran once";
}

TEST_F(Jumps, ForwardOnTheWaitingLastRestOnlyStartsItsClock) {
  SetRest(f, 1, "65", "60");
  f.ActualTemperature = 50.0L;
  Start("Bei Rasttemperaturüberschreitung");
  f.BitBtn5->Click();
  EXPECT_TRUE(f.ProcessRunning);
  EXPECT_TRUE(f.Timer2->Enabled());
  EXPECT_TRUE(k.dialogs.shown.empty());
  k.advance(60s);
  EXPECT_EQ(f.Edit21->Text(), "59");
}

// A single press is enough here, although rest 1 is still waiting below its temperature: no rest
// with time to run remains. Compare the waiting 60 minute rest above, where the same press only
// starts the clock.
TEST_F(Jumps, ForwardWithOnlyZeroRestsLeftEndsTheRunWithoutTheirCalls) {
  SetRest(f, 1, "65", "0");
  SetRest(f, 2, "70", "0");
  f.CheckBox11->SetChecked(true);
  f.CheckBox12->SetChecked(true);
  f.ActualTemperature = 50.0L;
  Start("Bei Rasttemperaturüberschreitung");
  k.advance(3s);
  f.BitBtn5->Click();
  EXPECT_FALSE(f.ProcessRunning);
  k.advance(5s);
  EXPECT_FALSE(f.BrewerCallPending);
  EXPECT_EQ(k.dialogs.Texts(), std::vector<QString>{kEndMessage});
}

// Rest 1 is disabled and was never started, so the first press acts on it and not on the running
// rest 2. Starting its clock moves the shared RestStartTick, which is why rest 2 jumps from 30
// back to 60. With rest 1 now started, the second press reaches rest 2.
TEST_F(Jumps, ForwardStopsAtADisabledRestBeforeTheCurrentOne) {
  SetRest(f, 2, "65", "60");
  SetRest(f, 3, "70", "10");
  Start();
  k.advance(1800s);
  ASSERT_EQ(f.Edit22->Text(), "30");
  f.BitBtn5->Click();
  EXPECT_TRUE(f.RestTimingStarted[1]);
  k.advance(1s);
  EXPECT_EQ(f.Edit22->Text(), "60") << "the current rest counts again from its start";
  f.BitBtn5->Click();
  EXPECT_EQ(f.Edit22->Text(), "0");
  k.advance(1s);
  EXPECT_EQ(f.CurrentRest, 3);
  EXPECT_TRUE(f.ProcessRunning);
}

TEST_F(Jumps, BackwardRestartsARunningRestUnderItsStartRule) {
  struct Case {
    const char* mode;
    bool runsAtOnce;
  };
  for (const Case& c : std::vector<Case>{{"Temperaturunabhängig", true}, {"Bei Rasttemperaturüberschreitung", false}}) {
    SCOPED_TRACE(c.mode);
    Kettle k;
    TForm1& f = *k.form;
    SetRest(f, 1, "65", "60");
    SetStirrer(f, 1, "30", "30");
    PickStartMode(f, QString::fromUtf8(c.mode));
    // Above the rest's 65, so the clock starts within the Start click in both modes. The drop to
    // 60 comes before any time passes, and 1440 s still make 24 of 60 minutes, or 40 %.
    f.ActualTemperature = 66.0L;
    f.BitBtn1->Click();
    f.ActualTemperature = 60.0L;  // the mash has cooled below the rest
    k.advance(1440s);
    ASSERT_EQ(f.Gauge1->Progress(), 40);
    const unsigned stirrerOn = f.TimerRAus->Interval();
    f.BitBtn4->Click();
    EXPECT_EQ(f.Edit21->Text(), "60");
    EXPECT_EQ(f.Gauge1->Progress(), 0);
    EXPECT_EQ(f.CurrentRest, 1);
    EXPECT_EQ(f.TimerRAus->Interval(), stirrerOn);
    // At 60 the temperature rule is no longer met, so in that mode the restarted rest waits and
    // still shows 60 a minute later.
    EXPECT_EQ(f.RestTimingStarted[1], c.runsAtOnce);
    k.advance(60s);
    EXPECT_EQ(f.Edit21->Text(), c.runsAtOnce ? "59" : "60");
  }
}

// The second press comes while the restarted rest still shows 0 %: the rest before it
// starts over, and both then run their whole times again.
TEST_F(Jumps, BackwardTwiceGoesBackToTheRestBefore) {
  SetRest(f, 1, "50", "10");
  SetRest(f, 2, "60", "60");
  SetRest(f, 3, "70", "10");
  Start();
  // Rest 1 takes 600 s and one more tick moves on to rest 2, which has then run about 600 of its
  // 3600 s and shows some progress. Without progress the first press would pass over it.
  k.advance(1201s);
  ASSERT_EQ(f.CurrentRest, 2);
  ASSERT_GT(f.Gauge2->Progress(), 0);
  f.BitBtn4->Click();
  EXPECT_EQ(f.Edit22->Text(), "60");
  EXPECT_EQ(f.Gauge2->Progress(), 0);
  // Ten of 3600 s are under 1 %, so rest 2 still shows 0 and the second press passes over it to
  // rest 1.
  k.advance(10s);
  f.BitBtn4->Click();
  EXPECT_EQ(f.CurrentRest, 1);
  EXPECT_EQ(f.Edit21->Text(), "10");
  EXPECT_EQ(f.Panel4->Caption(), "50.0 °C");
  EXPECT_EQ(f.CheckBox2->Color(), clBtnFace);
  // 600 s for the rest and one tick for the change. The same extra tick explains the 3540 s and
  // the single second further down.
  k.advance(601s);
  EXPECT_EQ(f.CurrentRest, 2);
  EXPECT_EQ(f.Panel4->Caption(), "60.0 °C");
  k.advance(60s);
  EXPECT_EQ(f.Edit22->Text(), "59") << "rest 2 runs its whole time again";
  k.advance(3540s);
  EXPECT_EQ(f.CurrentRest, 2);
  k.advance(1s);
  EXPECT_EQ(f.CurrentRest, 3);
}

// Forward twice has started the next rest's clock; going back before the next tick must
// not leave that clock running for when the rest is reached again.
TEST_F(Jumps, BackwardAfterForwardLetsTheNextRestWaitAgain) {
  SetRest(f, 1, "50", "10");
  SetRest(f, 2, "60", "10");
  // 55 is above rest 1's 50 but below rest 2's 60, so rest 1 runs by itself while rest 2 must wait
  // unless its clock was left started.
  f.ActualTemperature = 55.0L;
  Start("Bei Rasttemperaturüberschreitung");
  k.advance(120s);
  f.BitBtn5->Click();
  f.BitBtn5->Click();
  ASSERT_TRUE(f.RestTimingStarted[2]);
  f.BitBtn4->Click();
  EXPECT_EQ(f.CurrentRest, 1);
  EXPECT_EQ(f.Edit21->Text(), "10");
  EXPECT_FALSE(f.RestTimingStarted[2]);
  k.advance(602s);
  EXPECT_EQ(f.CurrentRest, 2);
  EXPECT_EQ(f.Panel4->Caption(), "60.0 °C");
  EXPECT_FALSE(f.RestTimingStarted[2]) << "it waits for its temperature";
  EXPECT_EQ(f.Edit22->Text(), "10");
}

TEST_F(Jumps, BackwardWhileTheFirstRestWaitsOnlyRunsATick) {
  SetRest(f, 1, "65", "60");
  f.ActualTemperature = 50.0L;
  Start("Bei Rasttemperaturüberschreitung");
  // Half a second past the last tick, so a start time equal to the current time can only come from
  // a tick run by the click.
  k.advance(1500ms);
  f.BitBtn4->Click();
  EXPECT_EQ(f.RestStartTick, GetTickCount()) << "the extra tick re-armed the waiting rest";
  EXPECT_EQ(f.Edit21->Text(), "60");
  EXPECT_FALSE(f.RestTimingStarted[1]);
  EXPECT_EQ(f.CurrentRest, 1);
}

TEST_F(Jumps, BackwardReopensAPassedZeroRestWithItsBrewerCall) {
  SetRest(f, 1, "50", "1");
  SetRest(f, 2, "60", "0");
  f.CheckBox12->SetChecked(true);
  SetRest(f, 3, "90", "10");
  // 80 meets the rules of rests 1 and 2 but not the 90 of rest 3. Rest 3 therefore waits at 0 %,
  // and the jump back passes over it to the zero rest.
  f.ActualTemperature = 80.0L;
  Start("Bei Rasttemperaturüberschreitung");
  k.advance(70s);
  ASSERT_EQ(f.CurrentRest, 3);
  ASSERT_EQ(PromptsShown(), 1u) << "the zero rest called the brewer";
  ASSERT_FALSE(f.BrewerCallPending);
  f.BitBtn4->Click();
  EXPECT_EQ(f.CurrentRest, 2);
  EXPECT_EQ(f.CheckBox3->Color(), clBtnFace);
  // The call is raised during the click, but its prompt appears only with the ticks that follow,
  // and the run moves on to rest 3 after that.
  EXPECT_TRUE(f.BrewerCallPending) << "reopened and, its rule met, ended again";
  k.advance(2s);
  EXPECT_EQ(PromptsShown(), 2u);
  k.advance(2s);
  EXPECT_EQ(f.CurrentRest, 3);
}

TEST_F(Jumps, JumpsDoNothingWhileIdleOrPaused) {
  struct Case {
    const char* what;
    bool paused;
    bool forward;
  };
  for (const Case& c : std::vector<Case>{{"idle, forward", false, true},
                                         {"idle, backward", false, false},
                                         {"paused, forward", true, true},
                                         {"paused, backward", true, false}}) {
    SCOPED_TRACE(c.what);
    Kettle k;
    TForm1& f = *k.form;
    f.CheckBox33->SetChecked(false);  // the temperature tick is held: the watchdog would warn
    SetRest(f, 1, "65", "60");
    SetRest(f, 2, "70", "60");
    PickStartMode(f, "Temperaturunabhängig");
    if (c.paused) {
      f.BitBtn1->Click();
      k.advance(1200s);
      f.BitBtn2->Click();
      ASSERT_TRUE(f.ProcessPaused);
    }
    const QString remaining = f.Edit21->Text();
    const int progress = f.Gauge1->Progress();
    const bool started = f.RestTimingStarted[1];
    const uint32_t startTick = f.RestStartTick;
    const int current = f.CurrentRest;
    // Moves the virtual clock, so that a press which wrongly set RestStartTick to the current time
    // would show up as a changed value.
    k.advance(10ms);
    (c.forward ? f.BitBtn5 : f.BitBtn4)->Click();
    EXPECT_EQ(f.Edit21->Text(), remaining);
    EXPECT_EQ(f.Gauge1->Progress(), progress);
    EXPECT_EQ(f.RestTimingStarted[1], started);
    EXPECT_EQ(f.RestStartTick, startTick);
    EXPECT_EQ(f.CurrentRest, current);
    EXPECT_TRUE(k.dialogs.shown.empty());
  }
}

}  // namespace
