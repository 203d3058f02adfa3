// The end-of-rest brewer call: the prompt's text and place, the alarm while it is open, the
// alarm mode stepped from it and put back after OK.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/application.h"
#include "process/brewer_call_rules.h"
#include "rest_helpers.h"

namespace {

// Shown when a run ends. The tests compare against it to tell that message from the brewer-call
// prompts, since both land in the same list of shown dialogs.
const QString kEndMessage = QStringLiteral("Brauvorgang wurde beendet \r- mit OK fortsetzen!");

// An empty text drops its whole paragraph, while a single space counts as text and keeps it, so
// nothing is trimmed.
TEST(BrewerCallRules, MessageWithAndWithoutText) {
  EXPECT_EQ(BrewerCallMessage("Hopfen"), "Rast wurde beendet !\r\rHopfen\r\r- OK um Brauvorgang fortzusetzen.");
  EXPECT_EQ(BrewerCallMessage(""), "Rast wurde beendet !\r\r- OK um Brauvorgang fortzusetzen.");
  EXPECT_EQ(BrewerCallMessage(" "), "Rast wurde beendet !\r\r \r\r- OK um Brauvorgang fortzusetzen.");
}

// The lengths sit on both sides of each step: 49 and 50, 69 and 70, 89 and 90. From 90 on the
// offset stays at 100.
TEST(BrewerCallRules, LongerTextsOpenFurtherLeft) {
  struct Case {
    qsizetype length;
    int offset;
  };
  for (const Case& c :
       std::vector<Case>{{0, 350}, {49, 350}, {50, 265}, {69, 265}, {70, 180}, {89, 180}, {90, 100}, {1000, 100}})
    EXPECT_EQ(BrewerCallLeftOffset(c.length), c.offset) << c.length;
}

// A run of one rest of one minute with a brewer call; the alarm-mode button is pressed
// `modePresses` times before Start.
void StartOneRestWithCall(TForm1& f, const QString& text, int modePresses = 0) {
  SetRest(f, 1, "65", "1");
  f.CheckBox11->SetChecked(true);
  f.Edit63->SetText(text);
  PickStartMode(f, "Temperaturunabhängig");
  // Each press steps the mode from "Alarm pulsen" to "Alarm still" to "Alarm aktiv" and round
  // again, so two presses start the run with "Alarm aktiv".
  for (int n = 0; n < modePresses; ++n) f.Button1->Click();
  f.BitBtn1->Click();
}

// Rest 1 with a brewer call ends after one minute; rest 2 follows.
struct BrewerCall : ::testing::Test {
  Kettle k;
  TForm1& f = *k.form;
  void SetUp() override {
    SetRest(f, 1, "65", "1");
    f.CheckBox11->SetChecked(true);
    f.Edit63->SetText("Hopfen");
    SetRest(f, 2, "72", "1");
    PickStartMode(f, "Temperaturunabhängig");
    f.BitBtn1->Click();
  }
  // Runs until the first prompt has been shown and answered.
  void RunToTheCall() {
    // The rest's 60 seconds only raise the pending flag; the poll by MessageTimer opens the prompt
    // within the next second. A failed ASSERT leaves just this helper, and the calling test goes
    // on.
    k.advance(60s);
    ASSERT_TRUE(f.BrewerCallPending);
    k.advance(1s);
    ASSERT_FALSE(k.dialogs.shown.empty());
  }
  // Gives one entry for each brewer-call prompt in order of showing, with an empty string where
  // the prompt had a single button.
  std::vector<QString> SecondButtons() const {
    std::vector<QString> out;
    for (const auto& s : k.dialogs.shown)
      if (s.request.text != kEndMessage)
        out.push_back(s.request.buttons.size() > 1 ? s.request.buttons[1].caption : "");
    return out;
  }
  // The poll is off while a prompt is open, so a finished call must have switched MessageTimer on
  // again as well as silenced the alarm and stopped both of its timers.
  void ExpectAlarmOffAndPollBack() const {
    EXPECT_EQ(f.Outputs.AlarmOut, 0);
    EXPECT_FALSE(f.TimerAEin->Enabled());
    EXPECT_FALSE(f.TimerAAus->Enabled());
    EXPECT_FALSE(f.BrewerCallPending);
    EXPECT_TRUE(f.MessageTimer->Enabled());
  }
};

TEST_F(BrewerCall, PromptWithTheRestTextNextToTheWindow) {
  struct Open {
    int alarm;
    bool pollEnabled;
  };
  std::vector<Open> open;
  // The alarm and the poll have to be recorded while the prompt is open, because both are back to
  // their idle state once RunToTheCall returns.
  k.dialogs.onShow = [&](const DialogRequest&) { open.push_back({f.Outputs.AlarmOut, f.MessageTimer->Enabled()}); };
  RunToTheCall();
  ASSERT_EQ(k.dialogs.shown.size(), 1u);
  const DialogRequest& r = k.dialogs.shown[0].request;
  EXPECT_EQ(r.text, "Rast wurde beendet !\r\rHopfen\r\r- OK um Brauvorgang fortzusetzen.");
  EXPECT_EQ(r.title, "Informationen");
  EXPECT_EQ(r.icon, DialogIcon::Information);
  EXPECT_EQ(r.Captions(), (QStringList{"OK", "Alarm still"}));
  EXPECT_EQ(r.buttons[1].result, mrAbort);
  EXPECT_EQ(r.enterResult, mrOk);
  EXPECT_EQ(r.escResult, mrOk) << "Esc confirms as well";
  EXPECT_EQ(r.x, f.Left() + 350);
  EXPECT_EQ(r.y, f.Top() + 250);
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0].alarm, f.Setup.LptAlarmBit);
  EXPECT_FALSE(open[0].pollEnabled);
  ExpectAlarmOffAndPollBack();
  EXPECT_EQ(f.Button1->Caption(), "Alarm pulsen");
  // TimerAEin holds the silent phase and TimerAAus the sounding one: 4 seconds off, 1 second on.
  EXPECT_EQ(f.TimerAEin->Interval(), 4000u);
  EXPECT_EQ(f.TimerAAus->Interval(), 1000u);
  k.advance(1s);
  EXPECT_EQ(f.CurrentRest, 2);
  EXPECT_EQ(f.Panel4->Caption(), "72.0 °C");
}

TEST(BrewerCallRuns, PlaceFollowsTheLengthOfTheText) {
  struct Case {
    int length, offset;
  };
  for (const Case& c : std::vector<Case>{{50, 265}, {69, 265}, {70, 180}, {90, 100}}) {
    SCOPED_TRACE(c.length);
    Kettle k;
    TForm1& f = *k.form;
    StartOneRestWithCall(f, QString(c.length, u'x'));
    k.advance(61s);
    ASSERT_FALSE(k.dialogs.shown.empty());
    EXPECT_EQ(k.dialogs.shown[0].request.x, f.Left() + c.offset);
    EXPECT_EQ(k.dialogs.shown[0].request.y, f.Top() + 250);
  }
}

TEST_F(BrewerCall, SecondButtonStepsTheModeAndTheAlarmSoundsAtEveryShowing) {
  // The second button answers mrAbort and names the mode that comes next. Three of them go from
  // pulsing through silent and active back to pulsing, and the OK closes the fourth showing.
  for (int n = 0; n < 3; ++n) k.dialogs.Answer(mrAbort);
  k.dialogs.Answer(mrOk);
  std::vector<int> alarmAtShow;
  std::vector<QString> modeAtShow;
  k.dialogs.onShow = [&](const DialogRequest&) {
    alarmAtShow.push_back(f.Outputs.AlarmOut);
    modeAtShow.push_back(f.Button1->Caption());
  };
  RunToTheCall();
  EXPECT_EQ(SecondButtons(), (std::vector<QString>{"Alarm still", "Alarm aktiv", "Alarm pulsen", "Alarm still"}));
  EXPECT_EQ(modeAtShow, (std::vector<QString>{"Alarm pulsen", "Alarm still", "Alarm aktiv", "Alarm pulsen"}));
  // The alarm bit is set at all four showings, even the one where the mode reads "Alarm still".
  EXPECT_EQ(alarmAtShow, std::vector<int>(4, f.Setup.LptAlarmBit));
  for (const auto& s : k.dialogs.shown) {
    EXPECT_EQ(s.request.text, k.dialogs.shown[0].request.text);
    EXPECT_EQ(s.request.x, k.dialogs.shown[0].request.x);
    EXPECT_EQ(s.request.y, k.dialogs.shown[0].request.y);
  }
  // Three steps are a full round, so the mode would match here even without being put back;
  // OkPutsTheModeBack covers the rounds that stop halfway.
  EXPECT_EQ(f.Button1->Caption(), "Alarm pulsen");
  EXPECT_EQ(f.TimerAEin->Interval(), 4000u);
  EXPECT_EQ(f.TimerAAus->Interval(), 1000u);
  ExpectAlarmOffAndPollBack();
}

// Whatever the mode was when the call came, OK puts it back with its intervals.
TEST(BrewerCallRuns, OkPutsTheModeBack) {
  struct Case {
    int pressesBefore;
    std::vector<int> answers;
    const char* mode;
    unsigned offPhase, onPhase;
  };
  // In the third case one press gives "Alarm still", mrAbort steps on to "Alarm aktiv", and OK
  // must return to "Alarm still" with 9999999 and 1. The last case steps twice from "Alarm pulsen"
  // and must come back to 4000 and 1000.
  for (const Case& c : std::vector<Case>{{2, {mrOk}, "Alarm aktiv", 1, 9999999},
                                         {1, {mrOk}, "Alarm still", 9999999, 1},
                                         {1, {mrAbort, mrOk}, "Alarm still", 9999999, 1},
                                         {0, {mrAbort, mrAbort, mrOk}, "Alarm pulsen", 4000, 1000}}) {
    SCOPED_TRACE(c.mode);
    Kettle k;
    TForm1& f = *k.form;
    // The prompt is answered inside advance(), so the answers have to be queued before time moves.
    for (int a : c.answers) k.dialogs.Answer(a);
    StartOneRestWithCall(f, "", c.pressesBefore);
    k.advance(61s);
    const auto prompts = std::count_if(k.dialogs.shown.begin(), k.dialogs.shown.end(),
                                       [](const auto& s) { return s.request.text != kEndMessage; });
    // Every answer other than OK brings the prompt up once more, so there are as many prompts as
    // answers.
    ASSERT_EQ(static_cast<size_t>(prompts), c.answers.size());
    EXPECT_EQ(f.Button1->Caption(), c.mode);
    EXPECT_EQ(f.TimerAEin->Interval(), c.offPhase);
    EXPECT_EQ(f.TimerAAus->Interval(), c.onPhase);
    EXPECT_EQ(f.Outputs.AlarmOut, 0);
    EXPECT_FALSE(f.TimerAEin->Enabled());
    EXPECT_FALSE(f.TimerAAus->Enabled());
    EXPECT_FALSE(f.BrewerCallPending);
  }
}

TEST_F(BrewerCall, ClosingThePromptShowsItAgainWithTheSameMode) {
  // mrCancel is what closing the box gives. Unlike mrAbort it does not step the mode, so the same
  // caption is offered three times.
  k.dialogs.Answer(mrCancel);
  k.dialogs.Answer(mrCancel);
  k.dialogs.Answer(mrOk);
  RunToTheCall();
  EXPECT_EQ(SecondButtons(), (std::vector<QString>{"Alarm still", "Alarm still", "Alarm still"}));
  EXPECT_EQ(f.Button1->Caption(), "Alarm pulsen");
  ExpectAlarmOffAndPollBack();
}

// While the brewer has not confirmed, the run stands at the ended rest; the alarm pulses
// 1 s on, 4 s off, and no second prompt opens.
TEST_F(BrewerCall, WhileOpenTheRunWaitsAndTheAlarmPulses) {
  std::vector<bool> alarmOn;
  k.dialogs.onShow = [&](const DialogRequest&) {
    // Half a second of shift puts each sample in the middle of a second, away from the moments
    // when the alarm switches: 0.5 s and 5.5 s fall into the sounding phases.
    k.advance(500ms);
    for (int s = 0; s < 10; ++s) {
      alarmOn.push_back(f.Outputs.AlarmOut != 0);
      k.advance(1s);
    }
    k.advance(20s);
    EXPECT_TRUE(f.BrewerCallPending);
    EXPECT_EQ(f.CurrentRest, 1);
    EXPECT_EQ(f.Edit22->Text(), "1");
    EXPECT_EQ(f.Panel4->Caption(), "65.0 °C");
    EXPECT_EQ(f.TargetTemperature, 65.0L);
    EXPECT_TRUE(f.ProcessRunning);
    EXPECT_TRUE(f.Timer2->Enabled());
  };
  RunToTheCall();
  EXPECT_EQ(k.dialogs.shown.size(), 1u);
  EXPECT_EQ(alarmOn, (std::vector<bool>{true, false, false, false, false, true, false, false, false, false}));
  ExpectAlarmOffAndPollBack();
  k.advance(1s);
  EXPECT_EQ(f.CurrentRest, 2);
}

TEST_F(BrewerCall, StopBeforeThePollStillPromptsWithoutText) {
  // With these 95 characters the prompt would open at offset 100. After Stop it comes without the
  // text and therefore at 350, the offset for length 0.
  f.Edit63->SetText(QString(95, u'x'));
  f.MessageTimer->SetEnabled(false);  // the poll comes only after Stop
  k.advance(60s);
  ASSERT_TRUE(f.BrewerCallPending);
  f.BitBtn3->Click();
  ASSERT_EQ(k.dialogs.Texts(), std::vector<QString>{kEndMessage});
  f.MessageTimer->SetEnabled(true);
  k.advance(1s);
  ASSERT_EQ(k.dialogs.shown.size(), 2u);
  const DialogRequest& r = k.dialogs.shown[1].request;
  EXPECT_EQ(r.text, "Rast wurde beendet !\r\r- OK um Brauvorgang fortzusetzen.");
  EXPECT_EQ(r.x, f.Left() + 350);
  ExpectAlarmOffAndPollBack();
}

TEST(BrewerCallRuns, TheLastRestEndsTheRunOnlyAfterOk) {
  Kettle k;
  TForm1& f = *k.form;
  k.dialogs.onShow = [&](const DialogRequest& r) {
    // The handler also runs for the end message, when the run is already over and the checks below
    // would not hold.
    if (r.text == kEndMessage) return;
    k.advance(30s);
    EXPECT_TRUE(f.ProcessRunning);
    EXPECT_FALSE(f.AllRestsDone);
  };
  StartOneRestWithCall(f, "Abmaischen");
  k.advance(61s);
  ASSERT_EQ(k.dialogs.shown.size(), 1u);
  EXPECT_TRUE(f.ProcessRunning);
  // OK alone does not end the run; the next second of the process does.
  k.advance(1s);
  EXPECT_FALSE(f.ProcessRunning);
  EXPECT_EQ(k.dialogs.Texts().back(), kEndMessage);
}

TEST_F(BrewerCall, ModeCaptionNamingNoModeOffersOnlyOk) {
  f.Button1->SetCaption("Alarm laut");  // as a hand-written settings file can leave it
  // Closing the box first shows that the second showing, too, comes with OK alone and leaves the
  // unknown caption as it is.
  k.dialogs.Answer(mrCancel);
  k.dialogs.Answer(mrOk);
  RunToTheCall();
  ASSERT_EQ(k.dialogs.shown.size(), 2u);
  for (const auto& s : k.dialogs.shown) {
    EXPECT_EQ(s.request.Captions(), QStringList{"OK"});
    EXPECT_EQ(s.request.escResult, mrOk);
  }
  EXPECT_EQ(f.Button1->Caption(), "Alarm laut");
  ExpectAlarmOffAndPollBack();
}

// The program ends while the prompt is open: every relay is off and stays off, and the
// prompt does not come back.
TEST_F(BrewerCall, EndOfTheProgramWhileOpenLeavesTheAlarmOff) {
  // A cancelled prompt normally opens again, so a single showing proves that the shutdown broke
  // the repetition.
  k.dialogs.Answer(mrCancel);
  k.dialogs.onShow = [&](const DialogRequest&) { f.ShutDown(); };
  RunToTheCall();
  EXPECT_TRUE(Application().Terminated);
  EXPECT_EQ(k.dialogs.shown.size(), 1u);
  EXPECT_EQ(f.Outputs.AlarmOut, 0);
  EXPECT_EQ(f.Outputs.OutputByte, 0);
  EXPECT_FALSE(f.TimerAEin->Enabled());
  EXPECT_FALSE(f.TimerAAus->Enabled());
}

TEST_F(BrewerCall, NoRequestNoPrompt) {
  // The box is cleared after the run has started, so the request is read when the rest ends and
  // not at Start.
  f.CheckBox11->SetChecked(false);
  k.advance(61s);
  EXPECT_EQ(f.CurrentRest, 2);
  EXPECT_TRUE(k.dialogs.shown.empty());
  EXPECT_TRUE(f.MessageTimer->Enabled());
}

}  // namespace
