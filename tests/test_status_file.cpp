// The status file "Display\display.txt" that other programs read once a second.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <string>
#include <sys/stat.h>
#include <vector>
#ifdef __linux__
#include <sys/inotify.h>
#include <unistd.h>
#endif

#include "kettle.h"
#include "platform/dialogs.h"
#include "records/status_text.h"

namespace {

// Checks the seven-line status file that a Timer1 tick writes: actual and target temperature, four
// outputs as 0 or 1, and the process state. The fixture stores a sensor line and switches Timer1
// on, so a test changes the sensor file or the form and then advances the clock by a second to get
// a new status. Besides the content, the tests cover how the file is replaced, what happens when
// its folder, its temporary file or the reading fails, and the last rewrite when the program ends.
struct StatusFile : ::testing::Test {
  StatusFile() {
    Sensor("01-01-2000 00:00:00;21.0\r\n");
    k.form->Timer1->SetEnabled(true);
  }
  void Sensor(const QByteArray& bytes) {
    QFile f(k.path("Temperatur/log.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  QString status() const { return k.path("Display/display.txt"); }
  Kettle k;
};

}  // namespace

TEST(DisplayStatus, OneValuePerLineInTheFileOrder) {
  struct Case {
    TDisplayStatus status;
    QStringList lines;
  };
  // The output fields hold port bits, and any bit that is set becomes 1, be it 1, 2, 8 or 128. The
  // three flags stand in the order running, stopped, paused. Each adds a line of its own, so the
  // last case, with all three set, has nine lines instead of seven.
  const std::vector<Case> cases{
      {{"21.0 °C", "78.0 °C", 0, 0, 0, 0, false, true, false}, {"21.0", "78.0", "0", "0", "0", "0", "inaktiv"}},
      {{"64.3 °C", "66.0 °C", 1, 0, 0, 0, true, false, false}, {"64.3", "66.0", "1", "0", "0", "0", "aktiv"}},
      {{"64.3 °C", "66.0 °C", 0, 2, 0, 0, true, false, false}, {"64.3", "66.0", "0", "1", "0", "0", "aktiv"}},
      {{"64.3 °C", "66.0 °C", 0, 0, 8, 0, false, false, true}, {"64.3", "66.0", "0", "0", "1", "0", "pausiert"}},
      {{"64.3 °C", "66.0 °C", 0, 0, 0, 128, true, false, false}, {"64.3", "66.0", "0", "0", "0", "1", "aktiv"}},
      {{"100.0 °C", "1.23E3 °C", 1, 2, 8, 128, true, false, false}, {"100.0", "1.23E3", "1", "1", "1", "1", "aktiv"}},
      // The lines carry whatever the displays show; a caption too short for its unit leaves nothing.
      {{"°C", "", 0, 0, 0, 0, true, true, true}, {"", "", "0", "0", "0", "0", "aktiv", "inaktiv", "pausiert"}},
  };
  for (const Case& c : cases) EXPECT_EQ(DisplayStatusLines(c.status), c.lines) << c.lines.join(' ').toStdString();
}

TEST_F(StatusFile, WrittenByEveryTickInEachProcessState) {
  struct Case {
    bool running, paused, stopped;
    const char* state;
  };
  // The order here is running, paused, stopped, unlike in the status structure above. The flags
  // are set without starting a run, so the outputs stay 0 and just the last line changes.
  for (const auto& [running, paused, stopped, state] : std::vector<Case>{
           {false, false, true, "inaktiv"}, {true, false, false, "aktiv"}, {false, true, false, "pausiert"}}) {
    k.form->ProcessRunning = running;
    k.form->ProcessPaused = paused;
    k.form->ProcessStopped = stopped;
    k.advance(1s);
    EXPECT_EQ(FileBytes(status()), QByteArray("21.0\r\n78.0\r\n0\r\n0\r\n0\r\n0\r\n") + state + "\r\n");
  }
}

TEST_F(StatusFile, FollowsTheOutputsAndTheTargetDisplay) {
  k.form->Outputs.HeatingOut = k.form->Setup.LptHeatingBit;
  k.form->Outputs.AlarmOut = k.form->Setup.LptAlarmBit;
  // The target line follows the caption of this panel, which is why 66.0 replaces the 78.0 of the
  // other tests.
  k.form->Panel4->SetCaption(QStringLiteral("66.0 °C"));
  // The reading is what follows the semicolon. 64.25 lies exactly between two tenths, and the
  // expected 64.3 fixes that it is rounded up.
  Sensor("x;64.25\r\n");
  k.advance(1s);
  EXPECT_EQ(FileBytes(status()), QByteArray("64.3\r\n66.0\r\n1\r\n0\r\n0\r\n1\r\ninaktiv\r\n"));
}

TEST_F(StatusFile, ReplacedWholeSoAReaderNeverFindsItHalfWritten) {
  k.advance(1s);
  QFile reader(status());
  ASSERT_TRUE(reader.open(QIODevice::ReadOnly));  // a program in the middle of reading it
  Sensor("x;30.0\r\n");
  k.advance(1s);
  // The reader has read nothing before the second tick, so this content comes from the file it
  // still holds open. Rewriting that file in place would show up here as 30.0 or as a shortened
  // text.
  EXPECT_EQ(reader.readAll(), QByteArray("21.0\r\n78.0\r\n0\r\n0\r\n0\r\n0\r\ninaktiv\r\n"))
      << "the reader keeps the complete old content";
  EXPECT_TRUE(FileBytes(status()).startsWith("30.0\r\n"));
  EXPECT_EQ(QDir(k.path("Display")).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
            QStringList{"display.txt"})
      << "no temporary file is left behind";
}

// The content alone cannot show how the file was written, so the folder is watched during
// each tick: the file may only arrive by a move, and is never opened for writing, truncated
// or written where it stands, neither before the move nor after it.
TEST_F(StatusFile, OnlyEverMovedIntoPlaceDuringATick) {
#ifdef __linux__
  struct Event {
    uint32_t mask;
    const char* name;
  };
  const std::vector<Event> named{{IN_MODIFY, "modified"},       {IN_CLOSE_WRITE, "closed after writing"},
                                 {IN_CREATE, "created"},        {IN_ATTRIB, "attributes changed"},
                                 {IN_MOVED_FROM, "moved away"}, {IN_DELETE, "deleted"}};
  const uint32_t allowed = IN_MOVED_TO | IN_OPEN | IN_ACCESS | IN_CLOSE_NOWRITE;  // a reader may look
  // Two rounds, because creating the file and replacing an existing one could take different
  // paths.
  for (const char* tick : {"the first tick, no file yet", "a later tick, over the last file"}) {
    SCOPED_TRACE(tick);
    // Non-blocking, so that the read loop below ends once the queue is empty instead of waiting
    // for more. A new watch in each round keeps the events of the previous one out.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(k.path("Display")).constData(), IN_ALL_EVENTS), 0);
    k.advance(1s);
    std::vector<std::string> seen;
    int moves = 0;
    // The bytes are read as inotify_event records, so the buffer needs their alignment.
    alignas(inotify_event) char buffer[4096];
    for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;)
      for (ssize_t at = 0; at < got;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        // Records vary in length: the name follows the fixed part, and len includes its padding.
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        // Events without a name concern the folder itself, and other names, such as that of the
        // temporary file, may be written to freely.
        if (e->len == 0 || std::string(e->name) != "display.txt") continue;
        if (e->mask & IN_MOVED_TO) ++moves;
        // Drops the permitted events and also flag bits outside IN_ALL_EVENTS, so a plain move or
        // a reader's access ends here.
        if (!(e->mask & IN_ALL_EVENTS & ~allowed)) continue;
        const size_t before = seen.size();
        for (const Event& n : named)
          if (e->mask & n.mask) seen.push_back(n.name);
        // An event that the table has no word for is still reported, by its number, and so fails
        // the test.
        if (seen.size() == before) seen.push_back("event " + std::to_string(e->mask));
      }
    ::close(watch);
    EXPECT_EQ(moves, 1) << "the new content arrives by one move";
    EXPECT_EQ(seen, std::vector<std::string>{}) << "what happened to display.txt besides the move";
    EXPECT_TRUE(FileBytes(status()).startsWith("21.0\r\n"));
  }
#else
  GTEST_SKIP() << "watching a folder's files during the tick needs Linux's inotify";
#endif
}

TEST_F(StatusFile, WrittenInPlaceWhereNoTemporaryFileCanBeMade) {
  // A folder with the temporary file's name keeps that file from being created, so the status has
  // to be written directly.
  ASSERT_TRUE(QDir().mkdir(status() + QStringLiteral(".tmp")));  // something in its way
  k.advance(1s);
  EXPECT_EQ(FileBytes(status()), QByteArray("21.0\r\n78.0\r\n0\r\n0\r\n0\r\n0\r\ninaktiv\r\n"));
}

TEST_F(StatusFile, WithoutItsFolderTheTickGoesOnSilently) {
  ASSERT_TRUE(QDir(k.path("Display")).removeRecursively());
  Sensor("x;40.0\r\n");
  k.advance(1s);
  EXPECT_TRUE(k.dialogs.shown.empty());
  // The newest reading is at index 59. Together with the picture for 40 degrees it shows that the
  // tick did its other work although the status could not be written.
  EXPECT_EQ(k.form->TemperatureHistory[59], 40.0L);
  EXPECT_EQ(k.form->ImagePath, k.appDir + QStringLiteral("Graphics\\Thermo40.jpg"));
}

TEST_F(StatusFile, AFailingTickLeavesTheLastGoodContent) {
  k.advance(1s);
  // With a decimal comma the line gives no usable reading, so the file keeps the 21.0 of the first
  // tick and shows neither 21.5 nor a cut-off number.
  Sensor("x;21,5\r\n");
  k.advance(1s);
  EXPECT_EQ(FileBytes(status()), QByteArray("21.0\r\n78.0\r\n0\r\n0\r\n0\r\n0\r\ninaktiv\r\n"));
}

// After the end other programs must not see a process that no longer runs: the last rewrite
// says "inaktiv", while the flags stay as they were (the end does not run Stop).
TEST(StatusFileAtTheEnd, SaysInactiveWhateverTheFlags) {
  struct Case {
    const char* how;
    bool running, paused;
    bool byClose;  // else the end a termination signal takes
  };
  for (const Case& c : std::vector<Case>{{"running, closed", true, false, true},
                                         {"paused, closed", false, true, true},
                                         {"running, signal", true, false, false},
                                         {"paused, signal", false, true, false}}) {
    SCOPED_TRACE(c.how);
    Kettle k;
    TForm1& f = *k.form;
    f.ProcessRunning = c.running;
    f.ProcessPaused = c.paused;
    f.ProcessStopped = false;
    // Switched on here so that the 0 expected in the third line proves the heating is off by the
    // time of the last rewrite.
    f.Outputs.HeatingOut = f.Setup.LptHeatingBit;
    if (c.byClose) {
      // Closing asks for confirmation, so the answer must be waiting before close is called; the
      // signal path gets none.
      k.dialogs.Answer(mrOk);
      f.close();
    } else {
      f.ShutDown();
    }
    EXPECT_EQ(FileBytes(k.path("Display/display.txt")), QByteArray("21.0\r\n78.0\r\n0\r\n0\r\n0\r\n0\r\ninaktiv\r\n"));
    EXPECT_EQ(f.ProcessRunning, c.running);
    EXPECT_EQ(f.ProcessPaused, c.paused);
    EXPECT_FALSE(f.ProcessStopped);
  }
}
