// The shipped sensor scripts, run for real against a stand-in for digitemp_DS9097 (and for
// the terminal window) placed first on PATH. These run real processes, so they wait for
// files those write, with a bounded real-time poll; the program side keeps its virtual clock.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/types.h>

#include "built_program.h"
#include "kettle.h"

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

// Records how it was called, makes the sensor list on -i, and on a reading call appends the
// lines of "readings" to the -l file, opening it for every line; a line "wait" holds until
// the test creates "go". It then stays running, as the real one does, for at most a minute.
constexpr char kFakeDigitemp[] = R"(#!/bin/sh
d=$ZYM_FAKE
adapter= init= cfg= log= fmt= sensor= interval=
while [ $# -gt 0 ]; do
  case $1 in
    -s) adapter=$2; shift ;;
    -c) cfg=$2; shift ;;
    -l) log=$2; shift ;;
    -o) fmt=$2; shift ;;
    -t) sensor=$2; shift ;;
    -d) interval=$2; shift ;;
    -n) shift ;;
    -i) init=1 ;;
  esac
  shift
done
if [ -n "$init" ]; then
  echo "TTY $adapter" >"$cfg"
  echo "init $adapter" >>"$d/calls"
  exit 0
fi
echo "read $$ $(sed -n 's/^TTY //p' "$cfg") $sensor $interval $log|$fmt" >>"$d/calls"
[ "$fmt" = '%d-%m-%Y %H:%M:%S;%.1C' ] || exit 2
while IFS= read -r v; do
  if [ "$v" = wait ]; then
    n=0
    while [ ! -e "$d/go" ] && [ $n -lt 600 ]; do sleep 0.05; n=$((n + 1)); done
    rm -f "$d/go"
    continue
  fi
  printf '05-03-2026 12:00:00;%s\n' "$v" >>"$log"
done <"$d/readings"
n=0
while [ $n -lt 600 ]; do sleep 0.1; n=$((n + 1)); done
)";

// Runs the script named after -e in the same folder with "answers" as its input; what it
// shows goes to "screen".
constexpr char kFakeTerminal[] = R"(#!/bin/sh
[ "$1" = -e ] || exit 2
shift
echo "$PWD $*" >>"$ZYM_FAKE/terminal"
exec "$@" <"$ZYM_FAKE/answers" 2>>"$ZYM_FAKE/screen"
)";

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
  QDeadlineTimer deadline(limit);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(20);
  }
  return true;
}

QStringList Lines(const QString& path) {
  QString text = QString::fromLatin1(FileBytes(path));
  if (text == u"<missing>"_s) return {};
  text.remove(u'\r');
  QStringList lines = text.split(u'\n');
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

void WriteExecutable(const QString& path, const char* text) {
  WriteFileBytes(path, text);
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Whether a process still runs: gone, or a zombie nobody has reaped yet, counts as ended.
bool Alive(qint64 pid) {
  const QByteArray stat = FileBytes(u"/proc/%1/stat"_s.arg(pid));
  if (stat == "<missing>") return false;
  const qsizetype paren = stat.lastIndexOf(')');
  return paren < 0 || stat.mid(paren + 2, 1) != "Z";
}

struct LinuxScripts : ::testing::Test {
  QTemporaryDir fakes;
  QByteArray oldPath = qgetenv("PATH");
  SystemProcessLauncher real;

  void SetUp() override {
    WriteExecutable(Fake(u"digitemp_DS9097"_s), kFakeDigitemp);
    WriteExecutable(Fake(u"x-terminal-emulator"_s), kFakeTerminal);
    qputenv("ZYM_FAKE", fakes.path().toUtf8());
    qputenv("PATH", fakes.path().toUtf8() + ':' + oldPath);
  }
  void TearDown() override {
    for (qint64 pid : ReadingPids())
      if (Alive(pid)) ::kill(static_cast<pid_t>(pid), SIGTERM);
    qputenv("PATH", oldPath);
    qunsetenv("ZYM_FAKE");
  }
  QString Fake(const QString& name) const { return fakes.path() + u'/' + name; }
  void Readings(const QStringList& values) {
    WriteFileBytes(Fake(u"readings"_s), (values.join(u'\n') + u'\n').toLatin1());
  }
  QStringList Calls() const { return Lines(Fake(u"calls"_s)); }
  QStringList ReadCalls() const { return Calls().filter(QRegularExpression(u"^read "_s)); }
  std::vector<qint64> ReadingPids() const {
    std::vector<qint64> pids;
    for (const QString& c : ReadCalls()) pids.push_back(c.section(u' ', 1, 1).toLongLong());
    return pids;
  }
};

// The sensor scripts start through the program's own buttons, with the real launcher.
struct ScriptsInKettle : LinuxScripts {
  Kettle k{Kettle::NoWindow};
  TForm1* f = nullptr;

  void Start(const QByteArray& sensorFileName) {
    SetSetupLine(k.appDir, 37, sensorFileName);
    k.Create(Kettle::Started);
    f = k.form;
    k.launcher.onRun = [this](const FakeLauncher::Call& c) { real.Run(c.file, c.workingDir, c.mode); };
  }
};

TEST_F(ScriptsInKettle, DigitempFeedsTheSensorFileAlsoAfterTheProgramShortensIt) {
  QStringList first;
  for (int i = 0; i < 130; ++i) first << QString::number(30.0 + 0.1 * i, 'f', 1);
  Readings(first + QStringList{u"wait"_s, u"61.5"_s, u"62.0"_s, u"62.5"_s});
  Start("mein\x80\x80\x80log.txt");
  const QString sensorFile = k.path(u"Temperatur/mein log.txt"_s);

  f->Button26->Click();
  QStringList fed;
  for (const QString& v : first) fed << u"05-03-2026 12:00:00;"_s + v;
  ASSERT_TRUE(WaitFor([&] {
    const QStringList l = Lines(sensorFile);
    return !l.isEmpty() && l.last() == fed.last();
  })) << Lines(sensorFile).size();
  EXPECT_EQ(Lines(sensorFile).mid(Lines(sensorFile).size() - 130), fed);
  EXPECT_EQ(Calls(), (QStringList{u"init /dev/ttyUSB0"_s,
                                  u"read %1 /dev/ttyUSB0 0 1 ../Temperatur/mein log.txt|%d-%m-%Y %H:%M:%S;%.1C"_s.arg(
                                      ReadingPids().at(0))}));

  f->Timer1->SetEnabled(true);
  k.advance(1s);
  EXPECT_EQ(f->Panel1->Caption(), u"42.9 °C"_s);
  EXPECT_EQ(Lines(sensorFile), QStringList{u"05-03-2026 12:00:00;42.9"_s}) << "shortened in place";

  WriteFileBytes(Fake(u"go"_s), "");
  ASSERT_TRUE(WaitFor([&] { return Lines(sensorFile).size() == 4; })) << Lines(sensorFile).join(u'|').toStdString();
  EXPECT_EQ(Lines(sensorFile), (QStringList{u"05-03-2026 12:00:00;42.9"_s, u"05-03-2026 12:00:00;61.5"_s,
                                            u"05-03-2026 12:00:00;62.0"_s, u"05-03-2026 12:00:00;62.5"_s}))
      << "appended after the shortened line, nothing at the old offset";
  k.advance(1s);
  EXPECT_EQ(f->Panel1->Caption(), u"62.5 °C"_s);
  EXPECT_TRUE(Lines(k.path(u"Digitemp/Digitemp_Fehler.log"_s)).isEmpty());
}

TEST_F(ScriptsInKettle, ASecondStartReplacesTheRunningOne) {
  Readings({u"50.0"_s});
  Start("log.txt");
  f->Button26->Click();
  ASSERT_TRUE(WaitFor([&] { return ReadCalls().size() == 1; }));
  f->Image1->DblClick();  // the restart the thermometer's hint offers
  ASSERT_TRUE(WaitFor([&] { return ReadCalls().size() == 2; }));
  const std::vector<qint64> pids = ReadingPids();
  EXPECT_TRUE(WaitFor([&] { return !Alive(pids[0]); })) << "the first reading ended";
  EXPECT_TRUE(Alive(pids[1]));
  EXPECT_EQ(Calls().filter(u"init"_s).size(), 1) << "the sensor list is made once";
  EXPECT_EQ(FileBytes(k.path(u"Digitemp/digitemp.lock"_s)).trimmed(), QByteArray::number(pids[1]));
}

TEST_F(ScriptsInKettle, TheAskingScriptRunsInATerminalAndChecksWhatIsTyped) {
  Readings({u"55.5"_s});
  // A path that is no terminal device, then a good one; a negative and a non-number sensor;
  // an interval of 0.
  WriteFileBytes(Fake(u"answers"_s), "/tmp/sensor\n/dev/tty\n-1\nx\n2\n0\n5\n");
  Start("log.txt");
  f->Button27->Click();
  ASSERT_TRUE(WaitFor([&] { return ReadCalls().size() == 1; }));
  EXPECT_EQ(Lines(Fake(u"terminal"_s)),
            QStringList{QDir(k.path(u"Digitemp"_s)).absolutePath() + u' ' +
                        QFileInfo(k.path(u"Digitemp/Digitemp_variabel.bat"_s)).absoluteFilePath()});
  EXPECT_EQ(Calls().first(), "init /dev/tty") << "another adapter makes a new sensor list";
  EXPECT_TRUE(ReadCalls().first().contains(u" /dev/tty 2 5 ../Temperatur/log.txt|"_s))
      << ReadCalls().first().toStdString();
  EXPECT_TRUE(WaitFor([&] { return Lines(k.path(u"Temperatur/log.txt"_s)).contains(u"05-03-2026 12:00:00;55.5"_s); }));
  EXPECT_EQ(QString::fromUtf8(FileBytes(Fake(u"screen"_s))).count(u"Unerlaubte Eingabe"_s), 4);
  EXPECT_TRUE(k.dialogs.Texts().empty());
}

TEST_F(LinuxScripts, ANormalWindowStartFailsWithoutATerminal) {
  QTemporaryDir folder;
  const QString script = folder.path() + u"/s.bat"_s;
  WriteExecutable(script, "#!/bin/sh\necho ran >ran\n");
  QFile::remove(Fake(u"x-terminal-emulator"_s));
  qputenv("PATH", fakes.path().toUtf8());
  EXPECT_FALSE(real.Run(script, folder.path(), ProcessLauncher::ShowNormal));
  ASSERT_TRUE(real.Run(script, folder.path(), ProcessLauncher::Minimize));
  EXPECT_TRUE(WaitFor([&] { return QFile::exists(folder.path() + u"/ran"_s); })) << "minimised starts need no terminal";
}

// The built program in a folder of its own, started as a brewer starts it, with the
// autostart of Digitemp.bat ticked.
TEST_F(LinuxScripts, TheProgramsAutostartRunsDigitemp) {
  QTemporaryDir dir;
  const QString appDir = MakeFolderWithProgram(dir.path());
  ASSERT_TRUE(QFileInfo(appDir + u"Digitemp/Digitemp.bat"_s).isExecutable());
  SetSetupLine(appDir, 38, "1");  // "Autostart Digitemp.bat"
  Readings({u"63.5"_s});

  QProcess program;
  program.setProcessEnvironment(ProgramEnvironment());
  program.setWorkingDirectory(appDir);
  program.start(appDir + u"Zymatron"_s, {});
  ASSERT_TRUE(program.waitForStarted());
  const QString status = appDir + u"Display/display.txt"_s;
  const bool shown = WaitFor(
      [&] {
        const QStringList lines = Lines(status);
        return !lines.isEmpty() && lines.first() == u"63.5"_s;
      },
      30s);
  program.kill();
  program.waitForFinished();
  EXPECT_TRUE(shown) << Lines(status).join(u'|').toStdString();
  EXPECT_EQ(ReadCalls().size(), 1);
  EXPECT_EQ(Lines(appDir + u"Temperatur/log.txt"_s).last(), "05-03-2026 12:00:00;63.5");
}

}  // namespace
