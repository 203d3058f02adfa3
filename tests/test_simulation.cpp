// The simulated temperature: the slider's value appended to the sensor file once a second,
// read back by the temperature tick as a measured value.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "kettle.h"
#include "sensor/sensor_script_rules.h"

namespace {

TEST(SimulationLine, TheSlidersTopEndIs100AndItsBottomEnd0) {
  struct Case {
    int position;
    const char* line;
  };
  for (const Case& c : {Case{790, "Simulation;21.0"}, Case{0, "Simulation;100.0"}, Case{1000, "Simulation;0.0"},
                        Case{215, "Simulation;78.5"}, Case{999, "Simulation;0.1"}, Case{1, "Simulation;99.9"}})
    EXPECT_EQ(SimulationLine(SimulatedTemperatureAt(c.position)), c.line) << c.position;
}

struct Simulation : ::testing::Test {
  Kettle k;
  // Bound to the form inside k, so k has to be declared before it.
  TForm1& f = *k.form;
  QString sensor() const { return k.path("Temperatur/log.txt"); }
  QByteArray SensorBytes() const {
    QFile file(sensor());
    // A file that cannot be opened yields a marker, which keeps it distinct from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }
};

TEST_F(Simulation, TheButtonSwitchesTimerSliderAndLabelTogether) {
  EXPECT_EQ(f.Button20->Caption(), "Simulation Ein");
  EXPECT_FALSE(f.SimulationTimer->Enabled());
  EXPECT_EQ(f.SimulationTimer->Interval(), 1000u);
  EXPECT_EQ(f.TrackBar1->Position(), 790);
  // The third pass shows that switching on works again after a full on and off cycle.
  for (bool on : {true, false, true}) {
    f.Button20->Click();
    EXPECT_EQ(f.Button20->Caption(), on ? "Simulation Aus" : "Simulation Ein");
    EXPECT_EQ(f.SimulationTimer->Enabled(), on);
    EXPECT_EQ(f.Label66->Visible(), on);
    EXPECT_EQ(f.TrackBar1->Visible(), on);
  }
  EXPECT_EQ(f.Label66->Caption(), "Temperaturmessung simuliert");
}

TEST_F(Simulation, EachSecondAppendsTheSlidersTemperature) {
  // The file already has content, so the appended lines are compared as a suffix to it.
  const QByteArray before = SensorBytes();
  f.Button20->Click();
  f.TrackBar1->SetPosition(215);
  k.advance(1s);
  EXPECT_EQ(SensorBytes(), before + "Simulation;78.5\r\n");
  f.TrackBar1->SetPosition(0);
  k.advance(1s);
  EXPECT_EQ(SensorBytes(), before + "Simulation;78.5\r\nSimulation;100.0\r\n");
  f.Button20->Click();
  k.advance(5s);
  EXPECT_EQ(SensorBytes(), before + "Simulation;78.5\r\nSimulation;100.0\r\n") << "off: no more lines";
}

TEST_F(Simulation, AMissingSensorFileIsMadeWithThePlaceholderFirst) {
  ASSERT_TRUE(QFile::remove(sensor()));
  f.Button20->Click();
  k.advance(1s);
  EXPECT_EQ(SensorBytes(), "01-01-2000 00:00:00;21.0\r\nSimulation;21.0\r\n");
}

TEST_F(Simulation, ALineThatCannotBeWrittenIsLostWithoutAMessage) {
  ASSERT_TRUE(QDir(k.path("Temperatur")).removeRecursively());
  f.Button20->Click();
  k.advance(3s);
  EXPECT_TRUE(k.dialogs.shown.empty());
  EXPECT_FALSE(QFile::exists(sensor()));
  ASSERT_TRUE(QDir().mkpath(k.path("Temperatur")));
  k.advance(1s);
  EXPECT_EQ(SensorBytes(), "01-01-2000 00:00:00;21.0\r\nSimulation;21.0\r\n") << "the next second writes again";
}

TEST_F(Simulation, TheTemperatureTickReadsTheSimulatedValue) {
  // SimulationTimer writes and Timer1 reads, so both must run. Two seconds let a reading see a
  // written line whichever of them fires first within a second.
  f.Timer1->SetEnabled(true);
  f.Button20->Click();
  f.TrackBar1->SetPosition(215);
  k.advance(2s);
  EXPECT_EQ(f.ActualTemperature, 78.5L);
  EXPECT_EQ(f.Panel1->Caption(), "78.5 °C");
  EXPECT_EQ(f.LastTemperatureLine, "Simulation;78.5");
  // Long simulations keep the sensor file short as ever.
  k.advance(300s);
  // More than 300 lines have been appended by now, so this bound fails if old lines are not
  // dropped.
  EXPECT_LE(SensorBytes().count('\n'), 101);
  EXPECT_EQ(f.ActualTemperature, 78.5L);
  EXPECT_TRUE(k.dialogs.shown.empty());
}

TEST_F(Simulation, StaysOnAcrossStartAndStop) {
  f.Button20->Click();
  f.RestEnabled[1]->SetChecked(true);
  f.ComboBox31->UserPick(QStringLiteral("Temperaturunabhängig"));
  f.BitBtn1->Click();
  ASSERT_TRUE(f.ProcessRunning);
  // The answer is set before the click because Stop asks its question during it.
  k.dialogs.Answer(mrOk);
  f.BitBtn3->Click();
  ASSERT_FALSE(f.ProcessRunning);
  EXPECT_TRUE(f.SimulationTimer->Enabled());
  EXPECT_EQ(f.Button20->Caption(), "Simulation Aus");
  EXPECT_TRUE(f.TrackBar1->Visible());
}

}  // namespace
