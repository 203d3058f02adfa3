// No file the program opens can hold it: a named pipe, a device or a folder where a data file
// belongs is refused with "Dateizugriff verweigert" and the program goes on.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "built_program.h"
#include "file_calls.h"
#include "kettle.h"
#include "platform/errors.h"
#include "platform/clock.h"
#include "process/sequencer_rules.h"

namespace {

bool IsFifo(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

void MakeFifo(const QString& path) {
  QFile::remove(path);
  ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0666), 0) << path.toStdString();
}

// A step that blocks ends this test process after 10 s instead of holding it forever.
struct BlockGuard {
  BlockGuard() { ::alarm(10); }
  ~BlockGuard() { ::alarm(0); }
};

int IoCodeOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const EInOutError& e) {
    return e.ErrorCode;
  }
  return 0;
}

TEST(FilesNeverBlock, TheTextFileRefusesAnythingButARegularFile) {
  QTemporaryDir dir;
  const QString fifo = dir.filePath("pipe.txt"), folder = dir.filePath("folder.txt");
  MakeFifo(fifo);
  ASSERT_TRUE(QDir().mkdir(folder));
  BlockGuard guard;
  for (const QString& path : {fifo, folder, QStringLiteral("/dev/null")}) {
    SCOPED_TRACE(path.toStdString());
    TTextFile file;
    file.AssignFile(path);
    EXPECT_EQ(IoCodeOf([&] { file.Reset(); }), 5);
    EXPECT_EQ(IoCodeOf([&] { file.Rewrite(); }), 5);
    EXPECT_EQ(IoCodeOf([&] { file.Append(); }), 5);
    EXPECT_EQ(IoCodeOf([&] { file.RewriteReplacing(); }), 5);
    EXPECT_FALSE(file.IsOpen());
  }
  EXPECT_TRUE(IsFifo(fifo));
}

// The files that the brewer's clicks open, each a named pipe: every click returns, the pipe stays.
TEST(FilesNeverBlock, APipeWhereTheBrewerOpensAFileIsRefused) {
  struct Case {
    const char* what;
    const char* file;
    std::function<void(Kettle&, const QString& pipe)> click;
    std::vector<QString> boxes;
  };
  const std::vector<QString> denied{"Dateizugriff verweigert."};
  const std::vector<Case> cases{
      {"recipe loaded", "Rezepte/Rohr.rzt",
       [](Kettle& k, const QString& pipe) {
         k.fileDialogs.Answer(pipe);
         k.form->BitBtn8->Click();
       },
       denied},
      {"recipe saved over it", "Rezepte/Rohr.rzt",
       [](Kettle& k, const QString& pipe) {
         k.fileDialogs.Answer(pipe);
         k.form->BitBtn9->Click();
       },
       denied},
      {"settings saved over it", "Setup/settings.txt", [](Kettle& k, const QString&) { k.form->Button17->Click(); },
       denied},
      {"setup saved over it", "Setup/Setup.txt", [](Kettle& k, const QString&) { k.form->ComboBox8->UserPick("632"); },
       denied},
      {"chosen log",
       "log/Rohr.log",
       [](Kettle& k, const QString& pipe) {
         k.fileDialogs.Answer(pipe);
         k.form->BitBtn12->Click();
       },
       {}},
      {"demo log and help page",
       "log/Test-Log.log",
       [](Kettle& k, const QString&) { k.form->PageControl1Change(); },
       {}},
      {"help page", "Help/Help.html", [](Kettle& k, const QString&) { k.form->PageControl1Change(); }, {}},
      {"process log", "",
       [](Kettle& k, const QString&) {
         k.form->RestEnabled[1]->SetChecked(true);
         MakeFifo(k.path(ProcessLogRelativePath(k.form->RecipeName, Now())));
         k.form->BitBtn1->Click();
       },
       denied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Kettle k;
    const QString pipe = k.path(c.file);
    if (*c.file) MakeFifo(pipe);
    {
      BlockGuard guard;
      c.click(k, pipe);
    }
    EXPECT_EQ(k.dialogs.ErrorBoxTexts(), c.boxes);
    if (*c.file) {
      EXPECT_TRUE(IsFifo(pipe));
    }
  }
}

// The files the start-up opens on its own: each refusal is reported where that file's own
// failure is, and the program comes up as far as it does with that failure.
TEST(FilesNeverBlock, APipeWhereTheStartUpOpensAFileIsRefused) {
  struct Case {
    const char* file;
    std::vector<QString> boxes;
    bool ticking;  // the start-up got as far as the temperature timer
  };
  const std::vector<QString> denied{"Dateizugriff verweigert."};
  for (const Case& c : std::vector<Case>{{"Setup/Setup.txt", denied, false},
                                         {"Setup/settings.txt", denied, false},
                                         // at the start-up's own reading and at the tick after it
                                         {"Temperatur/log.txt", {denied[0], denied[0]}, true},
                                         {"Display/display.txt", {}, true}}) {
    SCOPED_TRACE(c.file);
    Kettle k(Kettle::NoWindow);
    MakeFifo(k.path(c.file));
    {
      BlockGuard guard;
      k.Create(Kettle::Live);
      k.advance(1s);
    }
    EXPECT_EQ(k.dialogs.ErrorBoxTexts(), c.boxes);
    EXPECT_EQ(k.form->Timer1->Enabled(), c.ticking);
    EXPECT_TRUE(IsFifo(k.path(c.file)));
  }
}

TEST(FilesNeverBlock, ASensorFileThatMayNotBeReadIsReportedLikeOneThatCannotBeCreated) {
  Kettle k;
  FileCallRecorder noAccess;
  noAccess.watched = [](const std::string& name) { return name == "log.txt"; };
  noAccess.failOpen = true;
  noAccess.error = EACCES;
  k.form->Timer1->SetEnabled(true);
  k.advance(3s);
  EXPECT_EQ(k.dialogs.ErrorBoxTexts().size(), 3u) << "one box per tick, each after the last was closed";
  for (const QString& box : k.dialogs.ErrorBoxTexts()) EXPECT_EQ(box, "Dateizugriff verweigert.");
  EXPECT_TRUE(FileBytes(k.path("Temperatur/log.txt")).startsWith("01-01-2000")) << "the file itself is left alone";
}

// The built program with a pipe in place of one of the files it opens on its own: it must go on
// and still end on a termination signal.
TEST(FilesNeverBlock, TheProgramWithAPipeInPlaceOfItsFilesStillAnswers) {
  struct Case {
    const char* file;
    bool afterStartUp;  // put in place once the program is up
  };
  for (const Case& c : std::vector<Case>{{"Setup/Setup.txt", false},
                                         {"Setup/settings.txt", false},
                                         {"Graphics/Thermo21.jpg", false},
                                         {"Display/display.txt", false},
                                         {"Temperatur/log.txt", true}}) {
    SCOPED_TRACE(c.file);
    QTemporaryDir dir;
    const QString folder = MakeFolderWithProgram(dir.path());
    const QString pipe = folder + c.file, status = folder + "Display/display.txt";
    if (!c.afterStartUp) MakeFifo(pipe);

    QProcess program;
    program.setProcessEnvironment(ProgramEnvironment());
    program.start(folder + "Zymatron", {});
    ASSERT_TRUE(program.waitForStarted(10000));
    if (c.afterStartUp) {
      const QDeadlineTimer up(std::chrono::seconds(30));
      while (!FileBytes(status).endsWith("inaktiv\r\n") && !up.hasExpired()) program.waitForFinished(50);
      MakeFifo(pipe);
    }
    // Time to meet the pipe, a few ticks included; the program must still be running.
    ASSERT_FALSE(program.waitForFinished(2500)) << program.readAllStandardError().toStdString();
    const pid_t pid = static_cast<pid_t>(program.processId());
    ASSERT_GT(pid, 0);  // never the whole process group
    ::kill(pid, SIGTERM);
    const bool answered = program.waitForFinished(10000);
    EXPECT_TRUE(answered) << "no answer within 10 s";
    if (!answered) {
      program.kill();
      program.waitForFinished(10000);
    }
    EXPECT_TRUE(IsFifo(pipe)) << "the pipe is refused, never replaced";
  }
}

// What may stand in place of a picture after a failed copy, a full disk or a slip of the hand.
struct BadPicture {
  const char* what;
  std::function<void(const QString& path)> make;
};

const std::vector<BadPicture>& BadPictures() {
  static const std::vector<BadPicture> bad{
      {"empty", [](const QString& p) { WriteFileBytes(p, ""); }},
      {"garbage", [](const QString& p) { WriteFileBytes(p, QByteArray("BM\x01\x02 kein Bild", 14)); }},
      {"named pipe", [](const QString& p) { MakeFifo(p); }},
      {"folder", [](const QString& p) { QDir().mkdir(p); }},
      {"link to /dev/zero", [](const QString& p) { QFile::link(QStringLiteral("/dev/zero"), p); }},
  };
  return bad;
}

// Every picture the window reads while it comes up, and whether its control stayed empty.
struct WindowPicture {
  const char* file;  // under Graphics
  std::function<bool(const TForm1&)> empty;
};

std::function<bool(const TForm1&)> NoPicture(TImage* TForm1::*image) {
  return [image](const TForm1& f) { return (f.*image)->pixmap().isNull(); };
}
std::function<bool(const TForm1&)> NoGlyph(TBitBtn* TForm1::*button) {
  return [button](const TForm1& f) { return (f.*button)->icon().isNull(); };
}

const std::vector<WindowPicture>& WindowPictures() {
  static const std::vector<WindowPicture> pictures{
      {"Thermo21.jpg", NoPicture(&TForm1::Image1)},          {"Feuer-aus.bmp", NoPicture(&TForm1::Image2)},
      {"Ruehrwerk-aus.bmp", NoPicture(&TForm1::Image3)},     {"Kühlung-aus.bmp", NoPicture(&TForm1::Image4)},
      {"Automatik-inaktiv.bmp", NoPicture(&TForm1::Image5)}, {"Alarm-aus.bmp", NoPicture(&TForm1::Image6)},
      {"Scroll-links.bmp", NoGlyph(&TForm1::BitBtn15)},      {"Scroll-rechts.bmp", NoGlyph(&TForm1::BitBtn14)},
  };
  return pictures;
}

void PutInPlace(const BadPicture& bad, const QString& folder, const WindowPicture& picture) {
  const QString path = folder + QStringLiteral("/Graphics/") + QString::fromUtf8(picture.file);
  QFile::remove(path);  // a link to the build's picture, which stays as it is
  bad.make(path);
}

// The window comes up with the control empty and shows the picture's error once; the
// thermometer picture is read again by the first reading, where the start-up then stops, as
// it does without that picture.
TEST(FilesNeverBlock, TheWindowComesUpWhateverStandsInPlaceOfAPicture) {
  for (const BadPicture& bad : BadPictures()) {
    for (const WindowPicture& picture : WindowPictures()) {
      SCOPED_TRACE(std::string(bad.what) + " as " + picture.file);
      Kettle k(Kettle::NoWindow);
      PutInPlace(bad, k.appDir, picture);
      {
        BlockGuard guard;
        k.Create(Kettle::Live);
      }
      const QString path = k.path(QStringLiteral("Graphics/") + QString::fromUtf8(picture.file));
      EXPECT_EQ(k.dialogs.ErrorBoxTexts(),
                std::vector<QString>{QStringLiteral("Datei %1 kann nicht geöffnet werden.").arg(path)});
      EXPECT_TRUE(picture.empty(*k.form));
      const bool thermometer = QByteArray(picture.file).startsWith("Thermo");
      EXPECT_EQ(k.form->Caption(), thermometer ? "Zymatron" : "Zymatron V01.52");
      EXPECT_TRUE(k.form->Timer1->Enabled());
    }
  }
}

// The built program with each of them in place of each picture and of its icon: it comes up as far as its
// first reading and ends on SIGTERM as it always does. Eight run at a time.
TEST(FilesNeverBlock, TheProgramComesUpAndEndsWhateverStandsInPlaceOfAPicture) {
  struct Run {
    std::string what;
    QTemporaryDir dir;
    QString folder;
    QProcess program;
  };
  std::vector<std::unique_ptr<Run>> runs;
  std::vector<WindowPicture> pictures = WindowPictures();
  pictures.push_back({"Zymatron.png", nullptr});  // the window's icon, read before the window
  for (const BadPicture& bad : BadPictures())
    for (const WindowPicture& picture : pictures) {
      auto run = std::make_unique<Run>();
      run->what = std::string(bad.what) + " as " + picture.file;
      run->folder = MakeFolderWithProgram(run->dir.path());
      PutInPlace(bad, run->folder, picture);
      runs.push_back(std::move(run));
    }
  constexpr size_t kAtOnce = 8;
  for (size_t first = 0; first < runs.size(); first += kAtOnce) {
    const size_t end = std::min(runs.size(), first + kAtOnce);
    for (size_t i = first; i < end; ++i) {
      Run& r = *runs[i];
      r.program.setProcessEnvironment(ProgramEnvironment());
      r.program.start(r.folder + "Zymatron", {});
    }
    for (size_t i = first; i < end; ++i) {
      Run& r = *runs[i];
      SCOPED_TRACE(r.what);
      ASSERT_TRUE(r.program.waitForStarted(10000));
      const QString status = r.folder + "Display/display.txt";
      EXPECT_TRUE(WaitUntil(r.program, [&] { return FileBytes(status).endsWith("inaktiv\r\n"); }))
          << "no first reading: " << r.program.readAllStandardError().toStdString();
      EXPECT_TRUE(SendSignal(r.program, SIGTERM)) << "ended before the signal";
      EXPECT_TRUE(r.program.waitForFinished(10000)) << "no answer to SIGTERM within 10 s";
      EXPECT_EQ(r.program.exitStatus(), QProcess::NormalExit);
      EXPECT_EQ(r.program.exitCode(), 0);
      if (r.program.state() != QProcess::NotRunning) {
        r.program.kill();
        r.program.waitForFinished(10000);
      }
    }
  }
}

}  // namespace
