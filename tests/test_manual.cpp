// The manual buttons and the alarm-mode button, pressed as a brewer would.
#include <gtest/gtest.h>

#include <tuple>

#include "relay/switch_rules.h"
#include "relay_helpers.h"
#include "rest_helpers.h"

namespace {

TEST(ManualRules, OnlyTheExactCaptionWhileOffSwitchesOn) {
  struct Case {
    const char* caption;
    const char* channel;
    bool on;
    const char* after;
  };
  for (const Case& c : std::vector<Case>{{"Heizung Ein", "Heizung", true, "Heizung Aus"},
                                         {"Heizung Aus", "Heizung", false, "Heizung Ein"},
                                         {"heizung ein", "Heizung", false, "Heizung Ein"},
                                         {"Heizung Ein ", "Heizung", false, "Heizung Ein"},
                                         {"Heizung", "Heizung", false, "Heizung Ein"},
                                         {"Rührwerk Ein", "Rührwerk", true, "Rührwerk Aus"},
                                         {"Pumpe Ein", "Kühlung", false, "Kühlung Ein"},
                                         {"Kühlung Ein", "Kühlung", true, "Kühlung Aus"},
                                         {"", "Alarm", false, "Alarm Ein"}}) {
    const TManualPress press = ManualPress(QString::fromUtf8(c.caption), QString::fromUtf8(c.channel));
    EXPECT_EQ(press.On, c.on) << c.caption;
    EXPECT_EQ(press.Caption, QString::fromUtf8(c.after)) << c.caption;
  }
}

struct Manual : ::testing::Test, RelayKettle {
  Manual() { f.Panel12->SetVisible(true); }  // the manual view

  using TimerState = std::tuple<bool, unsigned, uint64_t>;
  std::vector<TimerState> PulseTimers() const {
    std::vector<TimerState> states;
    for (TTimer* t :
         {f.TimerREin, f.TimerRAus, f.TimerHEin, f.TimerHAus, f.TimerAEin, f.TimerAAus, f.TimerKEin, f.TimerKAus})
      states.push_back({t->Enabled(), t->Interval(), t->Due()});
    return states;
  }
};

// Each press toggles the channel and the caption, writes the outputs once and shows the
// channel's picture; the pulse timers, one of them in a running phase, are left alone.
TEST_F(Manual, EachButtonTogglesItsChannelWithOneWriteAndLeavesThePulseTimersAlone) {
  struct Case {
    TButton* TForm1::*button;
    int TActuatorOutputs::*output;
    int bit;
    const char *offCaption, *onCaption;
    TImage* TForm1::*image;
    const char *onPicture, *offPicture;
  };
  f.Relay4Role = QStringLiteral("Pumpe");
  f.TimerHAus->SetInterval(10000);  // a heating on phase and a stirrer off phase in progress
  f.TimerHAus->SetEnabled(true);
  f.TimerREin->SetInterval(60000);
  f.TimerREin->SetEnabled(true);
  k.advance(3s);
  for (const Case& c : std::vector<Case>{
           {&TForm1::Button8, &TActuatorOutputs::StirrerOut, 2, "Rührwerk Ein", "Rührwerk Aus", &TForm1::Image3,
            "Ruehrwerk-ein.bmp", "Ruehrwerk-aus.bmp"},
           {&TForm1::Button9, &TActuatorOutputs::HeatingOut, 1, "Heizung Ein", "Heizung Aus", &TForm1::Image2,
            "Feuer-ein.bmp", "Feuer-aus.bmp"},
           {&TForm1::Button10, &TActuatorOutputs::Relay4Out, 8, "Pumpe Ein", "Pumpe Aus", &TForm1::Image4,
            "Pumpe-ein.bmp", "Pumpe-aus.bmp"},
           {&TForm1::Button11, &TActuatorOutputs::AlarmOut, 128, "Alarm Ein", "Alarm Aus", &TForm1::Image6,
            "Alarm-ein.bmp", "Alarm-aus.bmp"},
       }) {
    TButton* b = f.*c.button;
    SCOPED_TRACE(b->Caption().toStdString());
    const std::vector<TimerState> timers = PulseTimers();
    const size_t writes = port.writes.size();
    ASSERT_EQ(b->Caption(), QString::fromUtf8(c.offCaption));

    b->Click();
    EXPECT_EQ(b->Caption(), QString::fromUtf8(c.onCaption));
    EXPECT_EQ(f.Outputs.*c.output, c.bit);
    ASSERT_EQ(port.writes.size(), writes + 1);
    EXPECT_EQ(port.writes.back().value, c.bit);
    EXPECT_EQ(Picture(f.*c.image), QString::fromUtf8(c.onPicture));

    b->Click();
    EXPECT_EQ(b->Caption(), QString::fromUtf8(c.offCaption));
    EXPECT_EQ(f.Outputs.*c.output, 0);
    ASSERT_EQ(port.writes.size(), writes + 2);
    EXPECT_EQ(port.writes.back().value, 0);
    EXPECT_EQ(Picture(f.*c.image), QString::fromUtf8(c.offPicture));
    EXPECT_EQ(PulseTimers(), timers);
  }
  EXPECT_TRUE(ErrorBoxes().empty());
}

// The window opens with "Pumpe Ein" whatever the role; channel 4's captions and pictures
// follow the role in force at the press.
TEST(ManualChannelFour, FollowsTheRelayFourRole) {
  struct Press {
    const char* caption;
    int output;
    const char* picture;
  };
  struct Case {
    const char* role;
    std::vector<Press> presses;
  };
  for (const Case& c : std::vector<Case>{
           {"Kühlung", {{"Kühlung Ein", 0, "Kühlung-aus.bmp"}, {"Kühlung Aus", 8, "Kühlung-ein.bmp"}}},
           {"Pumpe", {{"Pumpe Aus", 8, "Pumpe-ein.bmp"}, {"Pumpe Ein", 0, "Pumpe-aus.bmp"}}},
       }) {
    SCOPED_TRACE(c.role);
    RelayKettle r;
    r.f.Relay4Role = QString::fromUtf8(c.role);
    ASSERT_EQ(r.f.Button10->Caption(), "Pumpe Ein");
    for (const Press& p : c.presses) {
      r.f.Button10->Click();
      EXPECT_EQ(r.f.Button10->Caption(), QString::fromUtf8(p.caption));
      EXPECT_EQ(r.f.Outputs.Relay4Out, p.output);
      EXPECT_EQ(r.port.writes.back().value, p.output);
      EXPECT_EQ(RelayKettle::Picture(r.f.Image4), QString::fromUtf8(p.picture));
    }
  }
}

// The pulse handlers do not touch the captions: after a run a caption can name the wrong
// action, and the next press writes the state its caption leads to.
TEST_F(Manual, ACaptionLeftOutOfStepComesBackInStepWithTheNextPress) {
  f.Button9->Click();
  ASSERT_EQ(f.Outputs.HeatingOut, 1);
  f.TimerHAusTimer();  // the end of a run switches the heater off
  f.TimerHEin->SetEnabled(false);
  EXPECT_EQ(f.Button9->Caption(), "Heizung Aus");
  const size_t writes = port.writes.size();
  f.Button9->Click();
  EXPECT_EQ(f.Button9->Caption(), "Heizung Ein");
  EXPECT_EQ(f.Outputs.HeatingOut, 0);
  ASSERT_EQ(port.writes.size(), writes + 1) << "written though nothing changed";
  EXPECT_EQ(port.writes.back().value, 0);
  f.Button9->Click();
  EXPECT_EQ(f.Outputs.HeatingOut, 1);
}

// During a run the automatic process owns the relays: only a pump stays switchable by
// hand, and the alarm mode can be changed at any time.
TEST(ManualDuringARun, OnlyAPumpAndTheAlarmModeStaySwitchable) {
  for (const char* role : {"Pumpe", "Kühlung"}) {
    SCOPED_TRACE(role);
    RelayKettle r;
    TForm1& f = r.f;
    f.Relay4Role = QString::fromUtf8(role);
    f.Panel12->SetVisible(true);
    SetRest(f, 1, "50", "60");
    PickStartMode(f, QStringLiteral("Temperaturunabhängig"));
    f.BitBtn1->Click();
    ASSERT_TRUE(f.ProcessRunning);
    for (TButton* b : {f.Button8, f.Button9, f.Button11}) {
      const QString caption = b->Caption();
      b->Click();
      EXPECT_EQ(b->Caption(), caption);
    }
    EXPECT_EQ(f.Outputs.StirrerOut + f.Outputs.HeatingOut + f.Outputs.AlarmOut, 0);
    const bool pump = f.Relay4Role == QStringLiteral("Pumpe");
    f.Button10->Click();
    EXPECT_EQ(f.Outputs.Relay4Out, pump ? 8 : 0);
    EXPECT_EQ(f.Button10->Caption(), pump ? "Pumpe Aus" : "Pumpe Ein");
    f.Button1->Click();
    EXPECT_EQ(f.Button1->Caption(), "Alarm still");
  }
}

TEST_F(Manual, AMissingPictureLeavesTheSwitchDoneAndIsShownAfterThePress) {
  MissingPicture gone(*this, QStringLiteral("Graphics\\Feuer-ein.bmp"));
  f.Button9->Click();
  EXPECT_EQ(f.Button9->Caption(), "Heizung Aus");
  EXPECT_EQ(f.Outputs.HeatingOut, 1);
  ASSERT_FALSE(port.writes.empty());
  EXPECT_EQ(port.writes.back().value, 1);
  EXPECT_EQ(Picture(f.Image2), "");
  EXPECT_EQ(ErrorBoxes(), std::vector<QString>{PictureError(QStringLiteral("Graphics\\Feuer-ein.bmp"))});
}

TEST_F(Manual, TheAlarmModeButtonStepsThroughTheThreeModes) {
  EXPECT_EQ(f.Button1->Caption(), "Alarm pulsen");
  EXPECT_TRUE(f.Button1->font().bold());
  struct Step {
    const char* caption;
    unsigned off, on;  // TimerAEin, TimerAAus
  };
  for (const Step& s : std::vector<Step>{{"Alarm still", 9999999, 1},
                                         {"Alarm aktiv", 1, 9999999},
                                         {"Alarm pulsen", 4000, 1000},
                                         {"Alarm still", 9999999, 1}}) {
    f.Button1->Click();
    EXPECT_EQ(f.Button1->Caption(), s.caption);
    EXPECT_EQ(f.TimerAEin->Interval(), s.off) << s.caption;
    EXPECT_EQ(f.TimerAAus->Interval(), s.on) << s.caption;
  }
  EXPECT_FALSE(f.TimerAEin->Enabled()) << "a press does not sound the alarm";
  EXPECT_FALSE(f.TimerAAus->Enabled());
  EXPECT_EQ(f.Outputs.AlarmOut, 0);
}

// A caption loaded from a settings file written by hand names no mode: a press changes
// neither it nor the alarm phases.
TEST_F(Manual, AnAlarmCaptionThatNamesNoModeStaysAsItIs) {
  for (const char* caption : {"alarm pulsen", "Alarm pulsen ", "Alarm", ""}) {
    f.Button1->SetCaption(QString::fromUtf8(caption));
    f.Button1->Click();
    EXPECT_EQ(f.Button1->Caption(), caption);
    EXPECT_EQ(f.TimerAEin->Interval(), 4000u) << caption;
    EXPECT_EQ(f.TimerAAus->Interval(), 1000u) << caption;
  }
}

}  // namespace
