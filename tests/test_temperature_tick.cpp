// The temperature tick as it runs once a second beside the sensor software: the sensor file
// is written by the test as that software would write it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <unistd.h>

#include "kettle.h"
#include "sensor/sensor_file.h"

namespace {

// Builds count lines in all: count - 1 filler readings between 20.0 and 20.9, then the given last
// one. The fillers differ from the last value, so a tick that read the wrong line would show it.
QByteArray Lines(int count, const QByteArray& last) {
  QByteArray out;
  for (int i = 1; i < count; ++i) out += "01-01-2000 00:00:00;20." + QByteArray::number(i % 10) + "\r\n";
  return out + last + "\r\n";
}

struct Tick : ::testing::Test {
  // The timer is switched on by hand, as start-up, which would otherwise do it, has not run in
  // this fixture.
  Tick() { k.form->Timer1->SetEnabled(true); }
  QString sensor() const { return k.path("Temperatur/log.txt"); }
  // Replaces the whole file. QFile closes it on return, so the next tick finds all the bytes on
  // disk.
  void Sensor(const QByteArray& bytes) {
    QFile f(sensor());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  QByteArray SensorBytes() const { return Bytes(sensor()); }
  static QByteArray Bytes(const QString& path) {
    QFile f(path);
    // The marker keeps a file that cannot be opened apart from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  // The timer fires once per simulated second, so n seconds are n ticks.
  void tick(int n = 1) { k.advance(n * 1s); }
  QString Panel() const { return k.form->Panel1->Caption(); }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> out;
    for (const auto& s : k.dialogs.shown)
      if (s.request.isErrorBox) out.push_back(s.request.text.toStdString());
    return out;
  }
  Kettle k{Kettle::SetupLoaded};  // the tick on its own, before start-up took its first reading
};

}  // namespace

TEST_F(Tick, ShowsTheLastValueOnPanelAndThermometer) {
  struct Case {
    QByteArray file;
    long double value;
    const char* panel;
    int picture;
  };
  // The panel rounds halves away from zero (21.25 gives 21.3) and shows no minus on a rounded
  // zero; 100.4 appears as 100.0. The picture number rounds halves to the even neighbour, so 21.5
  // and 22.5 both give 22, and it is held within 0 to 100: -3.0 picks 0 and 150 picks 100.
  const std::vector<Case> cases{
      {"a;1.5\r\nb;2.5\r\n", 2.5L, "2.5 °C", 2}, {"01-01-2000 00:00:00;21.0\r\n", 21.0L, "21.0 °C", 21},
      {"x;21.25", 21.25L, "21.3 °C", 21},        {"x;9.96", 9.96L, "10.0 °C", 10},
      {"x;99.96", 99.96L, "100.0 °C", 100},      {"x;-0.04", -0.04L, "0.0 °C", 0},
      {"x;-3.0", -3.0L, "-3.0 °C", 0},           {"x;100.4", 100.4L, "100.0 °C", 100},
      {"x;150", 150.0L, "150.0 °C", 100},        {"x;21.0625", 21.0625L, "21.1 °C", 21},
      {"x;21.5", 21.5L, "21.5 °C", 22},          {"x;22.5", 22.5L, "22.5 °C", 22},
      {"x;\"78.25\"", 78.25L, "78.3 °C", 78},    {"x;6.45e1", 64.5L, "64.5 °C", 64},
  };
  for (const Case& c : cases) {
    Sensor(c.file);
    tick();
    const QString picture = QStringLiteral("Graphics\\Thermo%1.jpg").arg(c.picture);
    // The stored value is not rounded: 9.96 shows as 10.0 but stays 9.96 for the code that reads
    // it.
    EXPECT_EQ(k.form->ActualTemperature, c.value) << c.file.constData();
    EXPECT_EQ(Panel(), QString::fromUtf8(c.panel)) << c.file.constData();
    // ImagePath keeps the backslash form, while the image itself is loaded from the path that
    // DataPath makes of it.
    EXPECT_EQ(k.form->ImagePath, k.appDir + picture) << c.file.constData();
    EXPECT_EQ(k.form->Image1->FileName(), k.form->DataPath(picture)) << c.file.constData();
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(Tick, AMissingFileIsCreatedWithThePlaceholder) {
  tick();
  // One tick both creates the file and reads it back, so the panel already shows the placeholder's
  // 21.0.
  EXPECT_EQ(SensorBytes(), QByteArray("01-01-2000 00:00:00;21.0\r\n"));
  EXPECT_EQ(Panel(), QStringLiteral("21.0 °C"));
  EXPECT_EQ(k.form->LastTemperatureLine, QStringLiteral("01-01-2000 00:00:00;21.0"));
}

TEST_F(Tick, ReadsTheFileTheSetupNames) {
  k.form->Setup.TemperatureFileName = QStringLiteral("Fühler 2.txt");
  QFile f(k.path("Temperatur/Fühler 2.txt"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("x;66.0\r\n");
  f.close();
  tick();
  EXPECT_EQ(Panel(), QStringLiteral("66.0 °C"));
  // The default file must not be created as a side effect when the setup names another one.
  EXPECT_FALSE(QFile::exists(sensor()));
}

TEST_F(Tick, AnEmptyFileKeepsThePreviousLine) {
  Sensor("x;63.5\r\n");
  tick();
  Sensor("");
  tick();
  EXPECT_EQ(Panel(), QStringLiteral("63.5 °C"));
  // Index 59 is the newest sample. The first tick's value has moved down to 58, so the tick on the
  // empty file did add one.
  EXPECT_EQ(k.form->TemperatureHistory[58], 63.5L);
  EXPECT_EQ(k.form->TemperatureHistory[59], 63.5L) << "the tick completes and adds a sample";
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(Tick, MoreThanAHundredLinesShrinkToTheLastOne) {
  struct Case {
    int lines;
    bool shortened;
  };
  // The limit lies between 100 and 101 lines: a file of exactly 100 stays byte for byte.
  for (const auto& [lines, shortened] : std::vector<Case>{{100, false}, {101, true}, {2000, true}}) {
    const QByteArray before = Lines(lines, "01-01-2000 00:00:00;67.5");
    Sensor(before);
    tick();
    EXPECT_EQ(SensorBytes(), shortened ? QByteArray("01-01-2000 00:00:00;67.5\r\n") : before) << lines;
    EXPECT_EQ(Panel(), QStringLiteral("67.5 °C")) << lines;
  }
  // A last line still without its LF is finished by the shortening.
  Sensor(Lines(101, "x;1") + "x;68.0");
  // The unfinished reading 68.0 is used in this tick and gets its CR LF when the file is
  // rewritten.
  tick();
  EXPECT_EQ(SensorBytes(), QByteArray("x;68.0\r\n"));
}

TEST_F(Tick, AWriterHoldingTheFileOpenStillDeliversAfterTheShortening) {
  const QByteArray name = QFile::encodeName(sensor());
  // With O_APPEND each write goes to the current end of the file, wherever the shortening has
  // moved it.
  const int writer = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  ASSERT_GE(writer, 0);
  const QByteArray lines = Lines(101, "x;70.0");
  ASSERT_EQ(::write(writer, lines.constData(), lines.size()), lines.size());
  tick();
  // The file must be cut in place. If a new file took its name, this descriptor would go on
  // writing to the old one and its readings would be lost.
  ASSERT_EQ(SensorBytes(), QByteArray("x;70.0\r\n"));
  ASSERT_EQ(::write(writer, "x;70.5\r\n", 8), 8);
  tick();
  ::close(writer);
  EXPECT_EQ(Panel(), QStringLiteral("70.5 °C"));
  EXPECT_EQ(SensorBytes(), QByteArray("x;70.0\r\nx;70.5\r\n"));
}

TEST_F(Tick, AWriterThatDoesNotAppendIsStillRead) {
  // It writes on at its old offset, leaving zero bytes where the file was cut short.
  const QByteArray name = QFile::encodeName(sensor());
  // Without O_APPEND the descriptor keeps its own offset, which still lies behind the 101 lines
  // after the file has been cut.
  const int writer = ::open(name.constData(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(writer, 0);
  const QByteArray lines = Lines(101, "x;70.0");
  ASSERT_EQ(::write(writer, lines.constData(), lines.size()), lines.size());
  tick();
  // There is no semicolon to separate the value from the gap, so the NUL bytes themselves have to
  // be dropped before 71.5 can be converted.
  ASSERT_EQ(::write(writer, "71.5\r\n", 6), 6);  // a bare value right after the gap
  tick();
  ::close(writer);
  EXPECT_EQ(Panel(), QStringLiteral("71.5 °C"));
  EXPECT_TRUE(Boxes().empty());
}

// A sensor program gone wrong that writes on without a line end, and one that writes
// through ">" and so leaves a gap of NUL bytes before each reading: the tick looks only at the
// end of the file, reports the first as a bad reading, reads the second, and shortens both.
TEST_F(Tick, AHugeLastLineIsABadReadingAndAReadingAfterAHugeGapCounts) {
  Sensor("x;55.0\r\n");
  tick();
  // Twice the tail size, so the start of the line lies outside the part that the tick looks at.
  Sensor(QByteArray(2 * kSensorTailBytes, '7'));
  tick();
  // The message quotes just an ellipsis and the last 32 characters instead of the whole line.
  const QString cut = QStringLiteral("…") + QString(32, u'7');
  EXPECT_EQ(Boxes(), std::vector<std::string>{"'" + cut.toStdString() + "' ist kein gültiger Gleitkommawert."});
  EXPECT_EQ(k.form->ActualTemperature, 55.0L);
  // The file keeps the same shortened text; byte 85 hex is the ellipsis in Windows-1252.
  EXPECT_EQ(SensorBytes(), "\x85" + QByteArray(32, '7') + "\r\n");
  k.dialogs.shown.clear();
  tick();
  // The shortened line is still no number, so the next tick fails on it again.
  EXPECT_EQ(Boxes().size(), 1u) << "still no reading until the sensor writes one";

  k.dialogs.shown.clear();
  Sensor(QByteArray(2 * kSensorTailBytes, '\0') + "01-01-2000 00:00:00;65.5\r\n");
  tick();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Panel(), QStringLiteral("65.5 °C"));
  EXPECT_EQ(SensorBytes(), "01-01-2000 00:00:00;65.5\r\n");
}

// A file of many megabytes is not freed in one tick: each tick cuts a piece off its end and
// puts the last line back after the rest, until it is short enough to hold that line alone.
TEST_F(Tick, AHugeFileShrinksByAPiecePerTickAndKeepsItsReading) {
  struct Case {
    const char* what;
    QByteArray bytes;
    QByteArray line;  // as the file keeps it
    bool reads;
  };
  const QByteArray reading = "01-01-2000 00:00:00;65.5";
  // Slightly more than one piece, so the first tick cannot finish the job and the second can.
  const qint64 huge = kSensorShrinkBytes + 2 * kSensorTailBytes;
  const std::vector<Case> cases{
      {"one line without end", QByteArray(huge, '7'), "\x85" + QByteArray(32, '7'), false},
      {"a gap of NUL bytes", QByteArray(huge, '\0') + reading + "\r\n", reading, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sensor("x;55.0\r\n");
    tick();
    k.dialogs.shown.clear();
    Sensor(c.bytes);
    for (int n = 1; n <= 2; ++n) {
      tick();
      EXPECT_EQ(Panel(), c.reads ? QStringLiteral("65.5 °C") : QStringLiteral("55.0 °C")) << n;
      // The line without a reading adds one box per tick; the readable one adds none even while
      // the file is still being cut.
      EXPECT_EQ(Boxes().size(), c.reads ? 0u : size_t(n)) << n;
    }
    // first tick: cut by one piece, the line put back at the end; second: the line alone
    EXPECT_EQ(SensorBytes(), c.line + "\r\n");
  }
  const QByteArray file = QByteArray(huge, '\0') + reading + "\r\n";
  Sensor(file);
  tick();
  // After a single tick the file is one piece shorter, and the reading follows on a line of its
  // own. The CR LF in front keeps it apart from the bytes that remain.
  EXPECT_EQ(SensorBytes(), file.left(file.size() - kSensorShrinkBytes) + "\r\n" + reading + "\r\n");
}

TEST_F(Tick, ABadLastLineIsReportedAndChangesNothing) {
  struct Case {
    QByteArray file;
    const char* box;
  };
  // A blank last line is an error of its own; the tick does not fall back to the 60.0 before it.
  // "21.5;" fails because the value is taken from behind the semicolon, and "21,5" because the
  // decimal sign must be a point.
  const std::vector<Case> cases{
      {"x;60.0\r\n\r\n", "Listenindex überschreitet das Maximum (-1)"},
      {"x;60.0\r\n  \t\r\n", "Listenindex überschreitet das Maximum (-1)"},
      {"21.5;", "'' ist kein gültiger Gleitkommawert."},
      {"x;21,5\r\n", "'21,5' ist kein gültiger Gleitkommawert."},
  };
  for (const Case& c : cases) {
    Sensor("x;55.0\r\n");
    tick(2);
    // Taken after good ticks, so the comparison below shows that a failed tick leaves the status
    // file as it was.
    const QByteArray status = Bytes(k.path("Display/display.txt"));
    k.dialogs.shown.clear();
    Sensor(c.file);
    tick();
    EXPECT_EQ(Boxes(), std::vector<std::string>{c.box}) << c.file.constData();
    EXPECT_EQ(k.form->ActualTemperature, 55.0L) << c.file.constData();
    EXPECT_EQ(Panel(), QStringLiteral("55.0 °C")) << c.file.constData();
    EXPECT_EQ(k.form->TemperatureHistory[59], 55.0L) << c.file.constData();
    EXPECT_EQ(k.form->TemperatureHistory[58], 55.0L) << "no sample added: " << c.file.constData();
    EXPECT_EQ(Bytes(k.path("Display/display.txt")), status) << c.file.constData();
  }
}

TEST_F(Tick, NoSecondBoxWhileTheFirstIsOpen) {
  Sensor("x;50.0\r\n");
  tick();
  Sensor("21.5;");
  // The box stays open for ten simulated seconds. Three failing ticks pass inside onShow, then the
  // repaired file is read by the ticks that remain before the box closes.
  k.dialogs.Answer(mrOk, 10s);
  k.dialogs.onShow = [&](const DialogRequest&) {
    k.advance(3s);  // the ticks go on while the box is open, and fail again
    Sensor("x;52.0\r\n");
  };
  tick();
  EXPECT_EQ(Boxes(), std::vector<std::string>{"'' ist kein gültiger Gleitkommawert."});
  EXPECT_EQ(Panel(), QStringLiteral("52.0 °C")) << "ticks after the repair go on with the box still open";
  // The callback would otherwise repair the file again during the next failure.
  k.dialogs.onShow = nullptr;
  Sensor("21.5;");
  tick();
  EXPECT_EQ(Boxes().size(), 2u) << "once closed, the next failure is shown again";
}

TEST_F(Tick, AFolderInPlaceOfTheSensorFileIsReportedNotReadAsStale) {
  Sensor("x;45.0\r\n");
  tick();
  const QByteArray status = Bytes(k.path("Display/display.txt"));
  // The file has to go first, as a folder cannot be created under a name that is taken.
  QFile::remove(sensor());
  ASSERT_TRUE(QDir().mkdir(sensor()));
  tick(3);
  ASSERT_EQ(k.dialogs.shown.size(), 3u) << "each tick reports that the file cannot be created";
  EXPECT_TRUE(k.dialogs.shown[0].request.isErrorBox);
  EXPECT_EQ(Panel(), QStringLiteral("45.0 °C"));
  // One good tick has filled index 59 alone; a further sample would have pushed 45.0 down to 58.
  EXPECT_EQ(k.form->TemperatureHistory[58], 0.0L) << "no sample added";
  EXPECT_EQ(Bytes(k.path("Display/display.txt")), status);
}

TEST_F(Tick, WithoutTheTemperatureFolderEachTickFailsAtCreatingTheFile) {
  ASSERT_TRUE(QDir(k.path("Temperatur")).removeRecursively());
  // The box outlasts several ticks, which fail as well but open no box of their own, so the count
  // below is still 1.
  k.dialogs.Answer(mrOk, 5s);
  tick();
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Ungültiger Dateiname."});
  EXPECT_EQ(k.form->TemperatureHistory[59], 0.0L);
  tick();
  EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(Tick, AMissingPictureHoldsBackNothingTheRegulatorReads) {
  ASSERT_TRUE(QFile::remove(k.path("Graphics/Thermo64.jpg")));
  Sensor("x;64.0\r\n");
  tick();
  // The picture is loaded by the same tick that stores the value, so its failure must come after
  // or apart from the temperature, history, gradient and status file checked below.
  const QString missing = k.form->DataPath(QStringLiteral("Graphics\\Thermo64.jpg"));
  EXPECT_EQ(Boxes(), std::vector<std::string>{
                         QStringLiteral("Datei %1 kann nicht geöffnet werden.").arg(missing).toStdString()});
  EXPECT_EQ(k.form->ActualTemperature, 64.0L);
  EXPECT_EQ(Panel(), QStringLiteral("64.0 °C"));
  EXPECT_EQ(k.form->TemperatureHistory[59], 64.0L);
  // The history starts at zero, so the first sample gives a gradient of 64.0 - 0.0.
  EXPECT_EQ(k.form->TemperatureGradient, 64.0L);
  EXPECT_TRUE(Bytes(k.path("Display/display.txt")).startsWith("64.0\r\n"));
}

TEST_F(Tick, GradientIsNewestMinusOldestSample) {
  Sensor("x;20.0\r\n");
  // 60 ticks fill all 60 samples, which removes the zeros the history began with.
  tick(60);
  EXPECT_EQ(k.form->TemperatureGradient, 0.0L);
  Sensor("x;25.0\r\n");
  tick();
  EXPECT_EQ(k.form->TemperatureGradient, 5.0L);
  // With the tick before, 59 samples of 25.0 are in and one 20.0 is left at the old end; the next
  // tick pushes it out and the difference drops to 0.
  tick(58);
  EXPECT_EQ(k.form->TemperatureGradient, 5.0L) << "the oldest sample is still 20.0";
  tick();
  EXPECT_EQ(k.form->TemperatureGradient, 0.0L);
}

TEST_F(Tick, GradientOfARampOverAMinute) {
  // As start-up leaves it: all samples at the first reading.
  std::fill(std::begin(k.form->TemperatureHistory), std::end(k.form->TemperatureHistory), 21.0L);
  // 59 ticks leave one starting 21.0 as the oldest sample, and the newest is 21.0 + 5.9 = 26.9.
  for (int i = 1; i <= 59; ++i) {
    Sensor("x;" + QByteArray::number(21.0 + 0.1 * i, 'f', 1) + "\r\n");
    tick();
  }
  // Values such as 26.9 have no exact binary form, hence the tolerance.
  EXPECT_NEAR(double(k.form->TemperatureGradient), 5.9, 1e-9);
}
