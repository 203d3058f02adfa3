// The pulse handlers and the alarm signal modes: relay phases on the parallel port in
// virtual time, and what a missing indicator picture does to a handler and its callers.
#include <gtest/gtest.h>

#include <functional>

#include "platform/dispatch.h"
#include "relay/switch_rules.h"
#include "relay_helpers.h"
#include "rest_helpers.h"

namespace {

using Edges = std::vector<std::pair<uint64_t, bool>>;

TEST(AlarmRules, ModesStepInACircleAndOtherTextsNameNone) {
  struct Case {
    const char* caption;
    std::optional<std::pair<unsigned, unsigned>> phases;  // TimerAEin, TimerAAus
    const char* next;
  };
  for (const Case& c : std::vector<Case>{{"Alarm pulsen", {{4000, 1000}}, "Alarm still"},
                                         {"Alarm still", {{9999999, 1}}, "Alarm aktiv"},
                                         {"Alarm aktiv", {{1, 9999999}}, "Alarm pulsen"},
                                         {"alarm pulsen", {}, nullptr},
                                         {"Alarm pulsen ", {}, nullptr},
                                         {" Alarm still", {}, nullptr},
                                         {"Alarm", {}, nullptr},
                                         {"", {}, nullptr}}) {
    SCOPED_TRACE(c.caption);
    const std::optional<TAlarmSignalMode> mode = AlarmSignalMode(QString::fromUtf8(c.caption));
    const std::optional<TAlarmSignalMode> next = NextAlarmSignalMode(QString::fromUtf8(c.caption));
    ASSERT_EQ(mode.has_value(), c.phases.has_value());
    ASSERT_EQ(next.has_value(), c.next != nullptr);
    if (!mode) continue;
    EXPECT_EQ(mode->Caption, c.caption);
    EXPECT_EQ(std::make_pair(mode->OffPhaseMs, mode->OnPhaseMs), *c.phases);
    EXPECT_EQ(next->Caption, c.next);
    const TAlarmSignalMode named = *AlarmSignalMode(next->Caption);  // the next mode has its own phases
    EXPECT_EQ(std::make_pair(next->OffPhaseMs, next->OnPhaseMs), std::make_pair(named.OffPhaseMs, named.OnPhaseMs));
  }
}

struct Pulses : ::testing::Test, RelayKettle {};

// Each handler sets its output, writes all four outputs once, and hands over to its
// partner timer; its picture shows the new state. With the picture missing it does all of
// that just the same, the image shows nothing, and the error box comes after the handler.
TEST_F(Pulses, EachHandlerSwitchesWritesAndHandsOverWithOrWithoutItsPicture) {
  struct Case {
    const char* handlerName;
    void (TForm1::*handler)();
    int TActuatorOutputs::*output;
    int bit;
    TTimer* TForm1::*own;
    TTimer* TForm1::*partner;
    TImage* TForm1::*image;
    const char* picture;
  };
  const std::vector<Case> cases{
      {"TimerREin", &TForm1::TimerREinTimer, &TActuatorOutputs::StirrerOut, 2, &TForm1::TimerREin, &TForm1::TimerRAus,
       &TForm1::Image3, "Ruehrwerk-ein.bmp"},
      {"TimerRAus", &TForm1::TimerRAusTimer, &TActuatorOutputs::StirrerOut, 0, &TForm1::TimerRAus, &TForm1::TimerREin,
       &TForm1::Image3, "Ruehrwerk-aus.bmp"},
      {"TimerHEin", &TForm1::TimerHEinTimer, &TActuatorOutputs::HeatingOut, 1, &TForm1::TimerHEin, &TForm1::TimerHAus,
       &TForm1::Image2, "Feuer-ein.bmp"},
      {"TimerHAus", &TForm1::TimerHAusTimer, &TActuatorOutputs::HeatingOut, 0, &TForm1::TimerHAus, &TForm1::TimerHEin,
       &TForm1::Image2, "Feuer-aus.bmp"},
      {"TimerAEin", &TForm1::TimerAEinTimer, &TActuatorOutputs::AlarmOut, 128, &TForm1::TimerAEin, &TForm1::TimerAAus,
       &TForm1::Image6, "Alarm-ein.bmp"},
      {"TimerAAus", &TForm1::TimerAAusTimer, &TActuatorOutputs::AlarmOut, 0, &TForm1::TimerAAus, &TForm1::TimerAEin,
       &TForm1::Image6, "Alarm-aus.bmp"},
      // Channel 4 pulses only as the cooling relay: its handlers show the cooling pictures.
      {"TimerKEin", &TForm1::TimerKEinTimer, &TActuatorOutputs::Relay4Out, 8, &TForm1::TimerKEin, &TForm1::TimerKAus,
       &TForm1::Image4, "Kühlung-ein.bmp"},
      {"TimerKAus", &TForm1::TimerKAusTimer, &TActuatorOutputs::Relay4Out, 0, &TForm1::TimerKAus, &TForm1::TimerKEin,
       &TForm1::Image4, "Kühlung-aus.bmp"},
  };
  for (const Case& c : cases) {
    for (bool missing : {false, true}) {
      SCOPED_TRACE(std::string(c.handlerName) + (missing ? ", picture missing" : ""));
      const QString relative = QStringLiteral("Graphics\\") + QString::fromUtf8(c.picture);
      std::optional<MissingPicture> gone;
      if (missing) gone.emplace(*this, relative);
      f.Outputs = {};
      f.Outputs.*c.output = c.bit ? 0 : 99;  // the opposite of what the handler sets
      (f.*c.own)->SetEnabled(true);          // as when it fires
      (f.*c.partner)->SetEnabled(false);
      const size_t writes = port.writes.size(), boxes = ErrorBoxes().size();

      bool boxBeforeTheEnd = true;
      Dispatch([&] {
        (f.*c.handler)();
        boxBeforeTheEnd = ErrorBoxes().size() != boxes;
      });

      EXPECT_EQ(f.Outputs.*c.output, c.bit);
      ASSERT_EQ(port.writes.size(), writes + 1);
      EXPECT_EQ(port.writes.back().value, c.bit) << "all four outputs written, the others off";
      EXPECT_FALSE((f.*c.own)->Enabled());
      EXPECT_TRUE((f.*c.partner)->Enabled());
      EXPECT_FALSE(boxBeforeTheEnd);
      if (missing) {
        EXPECT_EQ(Picture(f.*c.image), "") << "no picture rather than one of the wrong state";
        ASSERT_EQ(ErrorBoxes().size(), boxes + 1);
        EXPECT_EQ(ErrorBoxes().back(), PictureError(relative));
      } else {
        EXPECT_EQ(Picture(f.*c.image), QString::fromUtf8(c.picture));
        EXPECT_EQ(ErrorBoxes().size(), boxes);
      }
      (f.*c.partner)->SetEnabled(false);
    }
  }
}

TEST_F(Pulses, StirrerOfARestRunsItsPhasesEachATenthOfASecondLonger) {
  SetRest(f, 1, "50", "20");
  SetStirrer(f, 1, "30", "60");
  PickStartMode(f, QStringLiteral("Temperaturunabhängig"));
  const uint64_t t0 = now();
  f.BitBtn1->Click();
  ASSERT_TRUE(f.ProcessRunning);
  k.advance(200s);
  EXPECT_EQ(port.Edges(f.Setup.LptStirrerBit, t0),
            (Edges{{0, true}, {30100, false}, {90200, true}, {120300, false}, {180400, true}}));
  EXPECT_TRUE(ErrorBoxes().empty());
}

// The phases a channel runs once a caller has set the intervals and called the on handler.
TEST(PulsePhases, HeatingAndTheThreeAlarmModes) {
  struct Case {
    const char* what;
    std::function<void(TForm1&)> arrange;
    void (TForm1::*start)();
    int bit;
    std::chrono::milliseconds horizon;
    Edges edges;
  };
  const std::vector<Case> cases{
      {"pulsed heating, 8 s on and 10 s off",
       [](TForm1& f) {
         f.TimerHAus->SetInterval(8000);
         f.TimerHEin->SetInterval(10000);
       },
       &TForm1::TimerHEinTimer,
       1,
       40s,
       {{0, true}, {8000, false}, {18000, true}, {26000, false}, {36000, true}}},
      {"Alarm pulsen: 1 s on, 4 s off",
       [](TForm1&) {},
       &TForm1::TimerAEinTimer,
       128,
       12s,
       {{0, true}, {1000, false}, {5000, true}, {6000, false}, {10000, true}, {11000, false}}},
      {"Alarm still: on for the shortest period, then off until confirmed",
       [](TForm1& f) { f.Button1->Click(); },
       &TForm1::TimerAEinTimer,
       128,
       3600s,
       {{0, true}, {1, false}}},
      {"Alarm aktiv: on until confirmed",
       [](TForm1& f) {
         f.Button1->Click();
         f.Button1->Click();
       },
       &TForm1::TimerAEinTimer,
       128,
       3600s,
       {{0, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RelayKettle r;
    c.arrange(r.f);
    const uint64_t t0 = r.now();
    (r.f.*c.start)();
    r.k.advance(c.horizon);
    EXPECT_EQ(r.port.Edges(c.bit, t0), c.edges);
  }
}

TEST_F(Pulses, AnOnHandlerCalledDuringTheOnPhaseDoesNotLengthenIt) {
  f.TimerHAus->SetInterval(10000);
  f.TimerHEin->SetInterval(5000);
  const uint64_t t0 = now();
  f.TimerHEinTimer();
  k.advance(4s);
  f.TimerHEinTimer();  // as a regulator that keeps asking for heat
  k.advance(20s);
  EXPECT_EQ(port.Edges(1, t0), (Edges{{0, true}, {10000, false}, {15000, true}}));
  EXPECT_EQ(port.writes[1].at - t0, 4000u) << "every call writes the outputs";
}

TEST(PulsePhases, ANewAlarmModeRestartsTheRunningAlarmTimer) {
  struct Case {
    const char* what;
    std::chrono::milliseconds pressAt;
    int presses;
    Edges edges;
  };
  for (const Case& c : std::vector<Case>{
           {"to Alarm still while the alarm sounds", 500ms, 1, {{0, true}, {501, false}}},
           {"to Alarm aktiv while the alarm pauses", 2000ms, 2, {{0, true}, {1000, false}, {2001, true}}},
       }) {
    SCOPED_TRACE(c.what);
    RelayKettle r;
    const uint64_t t0 = r.now();
    r.f.TimerAEinTimer();
    r.k.advance(c.pressAt);
    for (int i = 0; i < c.presses; ++i) r.f.Button1->Click();
    r.k.advance(600s);
    EXPECT_EQ(r.port.Edges(128, t0), c.edges);
  }
}

// A caller that wants a channel to stay off calls its off handler and then disables the
// on-timer: the regulators on target reached, the cooling thermostat, the brewer call after
// the confirmation, the sequencer for a rest without stirrer. A missing off picture must
// not unwind the caller past that step, or a short on-timer keeps pulsing the relay.
TEST_F(Pulses, ACallerKeepsAChannelOffThoughItsOffPictureIsMissing) {
  struct Case {
    const char* channel;
    void (TForm1::*on)();
    void (TForm1::*off)();
    TTimer* TForm1::*onTimer;
    TTimer* TForm1::*offTimer;
    int bit;
    const char* offPicture;
  };
  for (const Case& c : std::vector<Case>{
           {"heating", &TForm1::TimerHEinTimer, &TForm1::TimerHAusTimer, &TForm1::TimerHEin, &TForm1::TimerHAus, 1,
            "Graphics\\Feuer-aus.bmp"},
           {"cooling", &TForm1::TimerKEinTimer, &TForm1::TimerKAusTimer, &TForm1::TimerKEin, &TForm1::TimerKAus, 8,
            "Graphics\\Kühlung-aus.bmp"},
           {"alarm", &TForm1::TimerAEinTimer, &TForm1::TimerAAusTimer, &TForm1::TimerAEin, &TForm1::TimerAAus, 128,
            "Graphics\\Alarm-aus.bmp"},
           {"stirrer", &TForm1::TimerREinTimer, &TForm1::TimerRAusTimer, &TForm1::TimerREin, &TForm1::TimerRAus, 2,
            "Graphics\\Ruehrwerk-aus.bmp"},
       }) {
    SCOPED_TRACE(c.channel);
    (f.*c.onTimer)->SetInterval(999);
    (f.*c.offTimer)->SetInterval(999);
    (f.*c.on)();
    k.advance(500ms);
    const QString relative = QString::fromUtf8(c.offPicture);
    MissingPicture gone(*this, relative);
    const size_t boxes = ErrorBoxes().size();
    const uint64_t t = now();
    bool callerWentOn = false;
    Dispatch([&] {
      (f.*c.off)();
      (f.*c.onTimer)->SetEnabled(false);
      callerWentOn = true;
    });
    k.advance(30s);
    EXPECT_TRUE(callerWentOn);
    EXPECT_EQ(port.Edges(c.bit, t), (Edges{{0, false}}));
    EXPECT_EQ(port.WritesSince(t), 1u) << "nothing pulses on";
    ASSERT_EQ(ErrorBoxes().size(), boxes + 1);
    EXPECT_EQ(ErrorBoxes().back(), PictureError(relative));
  }
}

// The real caller: entering a rest without stirrer switches the stirrer off and disables its
// on-timer, then the sequencer goes on with the rest.
TEST_F(Pulses, TheSequencerEntersARestWithoutStirrerThoughTheOffPictureIsMissing) {
  SetRest(f, 1, "50", "1");
  SetStirrer(f, 1, "120", "60");
  SetRest(f, 2, "50", "2");
  PickStartMode(f, QStringLiteral("Temperaturunabhängig"));
  const uint64_t t0 = now();
  f.BitBtn1->Click();
  ASSERT_TRUE(f.ProcessRunning);
  MissingPicture gone(*this, QStringLiteral("Graphics\\Ruehrwerk-aus.bmp"));
  k.advance(125s);
  EXPECT_EQ(f.CurrentRest, 2);
  EXPECT_EQ(f.Edit22->Text(), "1") << "rest 2 counts down";
  const Edges edges = port.Edges(f.Setup.LptStirrerBit, t0);
  ASSERT_EQ(edges.size(), 2u);
  EXPECT_FALSE(edges[1].second);
  EXPECT_FALSE(f.TimerREin->Enabled());
  EXPECT_FALSE(f.TimerRAus->Enabled());
  EXPECT_EQ(ErrorBoxes(), std::vector<QString>{PictureError(QStringLiteral("Graphics\\Ruehrwerk-aus.bmp"))});
}

// Pulses that run inside a modal dialog (the brewer-call prompt) defer their picture
// errors until it closes; each is shown once, not once per pulse.
TEST_F(Pulses, PictureErrorsDuringAModalDialogAreShownOnceAfterIt) {
  MissingPicture on(*this, QStringLiteral("Graphics\\Alarm-ein.bmp"));
  MissingPicture off(*this, QStringLiteral("Graphics\\Alarm-aus.bmp"));
  const uint64_t t0 = now();
  Dispatch([&] {
    f.TimerAEinTimer();
    k.advance(59s);  // the prompt stays open for most of a minute: twelve pulses
    EXPECT_TRUE(ErrorBoxes().empty());
  });
  EXPECT_EQ(port.Edges(128, t0).size(), 24u) << "the alarm pulsed on and off all along";
  ASSERT_EQ(ErrorBoxes().size(), 2u) << "one box for each missing picture";
  EXPECT_EQ(ErrorBoxes(), (std::vector<QString>{PictureError(QStringLiteral("Graphics\\Alarm-ein.bmp")),
                                                PictureError(QStringLiteral("Graphics\\Alarm-aus.bmp"))}));
}

}  // namespace
