// The setup file when the program is killed at any file-changing system call of its start-up or
// of "Zurücksetzen": the kernel ends it at that very call (the program runs under strace, which
// injects SIGKILL there). Afterwards the file is the old one or the new one byte for byte, and
// the next start shows one whole set of values, never the window's defaults for some lines.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unistd.h>

#include "built_program.h"
#include "kettle.h"
#include "platform/textfile.h"

namespace {

// Lines 39 to 47 of the brewer's setup file, all off the window's defaults: an autostart box,
// the heating rate, the role of relay 4, the cooling hysteresis, the rest start, both units
// and the log interval.
const std::pair<int, QByteArray> kBrewersLines[] = {
    {39, "1"}, {41, "1.5"},     {42, "Pumpe"},   {43, "0.5"},
    {44, "0"}, {45, "Stunden"}, {46, "Minuten"}, {47, "30\x80\x80\x80Sekunden"}};

QByteArray BrewersSetupFile() {
  QList<QByteArray> lines = FileBytes(QStringLiteral(ZYMATRON_SOURCE_DIR "/data/Setup/Standard_Setup.txt")).split('\n');
  for (const auto& [n, value] : kBrewersLines) {
    QByteArray& line = lines[n - 1];
    line = line.left(line.lastIndexOf(';') + 1) + value + '\r';
  }
  return lines.join('\n');
}

// The system calls that change a file, as strace names them; each kill is made at one of them.
const QString kFileCalls = QStringLiteral(
    "openat,write,pwrite64,ftruncate,fsync,fdatasync,rename,renameat,renameat2,unlink,unlinkat,fchmod,fchown");

struct TracedCall {
  QString name;
  int nth;  // among the traced calls of that name: what strace's "when" counts
  bool changes;
  QByteArray line;
};

// A trace written with -y, which puts the file's path beside each descriptor.
std::vector<TracedCall> ParseTrace(const QByteArray& log) {
  static const QRegularExpression call(QStringLiteral("^\\d+\\s+([a-z0-9_]+)\\("));
  std::vector<TracedCall> calls;
  std::map<QString, int> seen;
  for (const QByteArray& line : log.split('\n')) {
    const QRegularExpressionMatch m = call.match(QString::fromLatin1(line));
    if (!m.hasMatch()) continue;
    const QString name = m.captured(1);
    const bool opensForWriting = line.contains("O_WRONLY") || line.contains("O_RDWR") || line.contains("O_CREAT");
    calls.push_back({name, ++seen[name], name != QStringLiteral("openat") || opensForWriting, line});
  }
  return calls;
}

struct Traced {
  QStringList watched;  // only calls on these paths are traced, counted and killed at
  QString program;
  QStringList arguments;
};

// strace with the program; killed by the kernel at `kill`, or traced into `log`.
void Start(QProcess& strace, const Traced& t, const std::optional<TracedCall>& kill, const QString& log) {
  QStringList args{"-f", "-y", "-o", log.isEmpty() ? QStringLiteral("/dev/null") : log, "-e", "trace=" + kFileCalls};
  if (kill) args << "-e" << QStringLiteral("inject=%1:signal=KILL:when=%2").arg(kill->name).arg(kill->nth);
  for (const QString& path : t.watched) args << "-P" << path;
  QProcessEnvironment env = ProgramEnvironment();
  // A sanitizer build's leak check cannot run under a tracer.
  env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":detect_leaks=0");
  strace.setProcessEnvironment(env);
  strace.start(QStandardPaths::findExecutable(QStringLiteral("strace")), args << "--" << t.program << t.arguments);
}

bool TracingWorks() {
  const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
  return !strace.isEmpty() && QProcess::execute(strace, {"-o", "/dev/null", "true"}) == 0;
}

QStringList SetupPaths(const QString& folder) {
  return {folder + "Setup/Setup.txt", folder + "Setup/.Setup.txt.tmp", folder + "Setup"};
}

// What the next start shows of lines 39 to 47, from the Setup folder a run left behind.
QStringList ShownAtTheNextStart(const QString& folder) {
  Kettle k(Kettle::NoWindow);
  for (const char* name : {"Setup.txt", ".Setup.txt.tmp"}) {
    const QString left = folder + "Setup/" + name;
    if (!QFile::exists(left)) continue;
    QFile::remove(k.path(QStringLiteral("Setup/") + name));
    QFile::copy(left, k.path(QStringLiteral("Setup/") + name));
  }
  k.Create(Kettle::Live);
  const TForm1& f = *k.form;
  return {f.CheckBox39->Checked() ? "1" : "0",
          f.ComboBox27->Text(),
          f.Relay4Role,
          f.ComboBox29->Text(),
          f.ComboBox31->Text(),
          f.ComboBox30->Text(),
          f.ComboBox32->Text(),
          f.ComboBox33->Text()};
}

// One killed run in a program folder of its own.
struct Kill {
  TracedCall at;
  QTemporaryDir dir;
  QString folder;
  QProcess strace;
};

// Kills a run at each of `calls`, eight at a time, each in a folder `prepare` lays out; then
// every setup file left is `before` or `after`, and every next start shows `shownBefore` or
// `shownAfter`.
void KillAtEach(const std::vector<TracedCall>& calls, const std::function<QString(const QString& into)>& prepare,
                const std::function<Traced(const QString& folder)>& traced, const QByteArray& before,
                const QByteArray& after, const QStringList& shownBefore, const QStringList& shownAfter) {
  std::vector<std::unique_ptr<Kill>> kills;
  for (const TracedCall& call : calls) {
    auto kill = std::make_unique<Kill>();
    kill->at = call;
    kill->folder = prepare(kill->dir.path());
    kills.push_back(std::move(kill));
  }
  constexpr size_t kAtOnce = 8;
  std::map<std::pair<QByteArray, QByteArray>, QString> states;  // setup file, hidden file -> a folder
  for (size_t first = 0; first < kills.size(); first += kAtOnce) {
    const size_t end = std::min(kills.size(), first + kAtOnce);
    for (size_t i = first; i < end; ++i) Start(kills[i]->strace, traced(kills[i]->folder), kills[i]->at, {});
    for (size_t i = first; i < end; ++i) {
      Kill& k = *kills[i];
      SCOPED_TRACE("killed at " + k.at.line.left(160).toStdString());
      if (!k.strace.waitForFinished(30000)) {
        ADD_FAILURE() << "not killed at that call";
        k.strace.kill();
        k.strace.waitForFinished(10000);
        continue;
      }
      EXPECT_TRUE(k.strace.exitStatus() == QProcess::CrashExit || k.strace.exitCode() == 128 + SIGKILL)
          << "ended without the kill: " << k.strace.exitCode();
      const QByteArray left = FileBytes(k.folder + "Setup/Setup.txt");
      EXPECT_TRUE(left == before || left == after) << left.toStdString();
      states.emplace(std::pair{left, FileBytes(k.folder + "Setup/.Setup.txt.tmp")}, k.folder);
    }
  }
  for (const auto& [state, folder] : states) {
    const QStringList shown = ShownAtTheNextStart(folder);
    EXPECT_TRUE(shown == shownBefore || shown == shownAfter) << shown.join(u'|').toStdString();
  }
}

QString Shown(const QStringList& values) { return values.join(u'|'); }

// A run traced into `log` first, to learn the calls; then a run killed at each of them.
struct KilledAtEveryCall : ::testing::Test {
  void SetUp() override {
    if (!TracingWorks()) GTEST_SKIP() << "strace is missing (tools/deps.sh installs it) or tracing is not permitted";
  }
  // The calls that change a file from `from` to `to`, a rename among them.
  static std::vector<TracedCall> Changing(std::vector<TracedCall>::const_iterator from,
                                          std::vector<TracedCall>::const_iterator to) {
    std::vector<TracedCall> calls;
    std::copy_if(from, to, std::back_inserter(calls), [](const TracedCall& c) { return c.changes; });
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const TracedCall& c) { return c.name == "rename"; }));
    return calls;
  }
  QTemporaryDir dir;
  const QString log = dir.filePath("trace.log");
  QProcess strace;
};

// ---- start-up: the built program

// Written with LF only, as an editor may leave it: the start-up writes it anew with CR LF.
QString StartUpFolder(const QString& into) {
  const QString folder = MakeFolderWithProgram(into);
  WriteFileBytes(folder + "Setup/Setup.txt", BrewersSetupFile().replace("\r\n", "\n"));
  // The autostart script would run past the end of the test; without it the program says so.
  QDir(folder + "Digitemp").removeRecursively();
  return folder;
}

Traced StartUpTraced(const QString& folder) {
  return {SetupPaths(folder) << folder + "Temperatur/log.txt" << folder + "Display/display.txt"
                             << folder + "Display/display.txt.tmp",
          folder + "Zymatron",
          {}};
}

TEST_F(KilledAtEveryCall, OfTheStartUpTheSetupFileIsTheOldOrTheNewOne) {
  const QString folder = StartUpFolder(dir.path());
  const QByteArray before = FileBytes(folder + "Setup/Setup.txt");
  Start(strace, StartUpTraced(folder), std::nullopt, log);
  ASSERT_TRUE(strace.waitForStarted(10000));
  const QString status = folder + "Display/display.txt";
  ASSERT_TRUE(WaitUntil(strace, [&] { return FileBytes(status).endsWith("inaktiv\r\n"); }))
      << strace.readAllStandardError().toStdString();
  // To the program, not to strace, which would only let go of it.
  const QList<QByteArray> children =
      FileBytes(QStringLiteral("/proc/%1/task/%1/children").arg(strace.processId())).trimmed().split(' ');
  const pid_t program = children.front().toInt();
  ASSERT_GT(program, 0);
  ASSERT_EQ(::kill(program, SIGTERM), 0);
  ASSERT_TRUE(strace.waitForFinished(30000));
  const QByteArray after = FileBytes(folder + "Setup/Setup.txt");
  ASSERT_EQ(after, BrewersSetupFile()) << "the start-up writes the brewer's values with CR LF";

  // The start-up's calls are those up to its last on the setup file; the ticks and the end
  // that follow are not its own.
  const std::vector<TracedCall> traced = ParseTrace(FileBytes(log));
  const auto last =
      std::find_if(traced.rbegin(), traced.rend(), [](const TracedCall& c) { return c.line.contains("/Setup"); });
  ASSERT_NE(last, traced.rend());
  const std::vector<TracedCall> calls = Changing(traced.begin(), last.base());

  const QStringList shown = ShownAtTheNextStart(folder);
  ASSERT_EQ(Shown(shown), QStringLiteral("1|1.5|Pumpe|0.5|Temperaturunabhängig|Stunden|Minuten|30 Sekunden"));
  KillAtEach(calls, StartUpFolder, StartUpTraced, before, after, shown, shown);
}

// ---- the reset: this test program itself, in the part below, which starts the window in a
// program folder and then resets it as a brewer's click on "Zurücksetzen" does

const char kResetBegins[] = "Setup/reset-begins";

QString ResetFolder(const QString& into) {
  const QString folder = MakeProgramFolder(into);
  WriteFileBytes(folder + "Setup/Setup.txt", BrewersSetupFile());
  return folder;
}

Traced ResetTraced(const QString& folder) {
  return {SetupPaths(folder) << folder + kResetBegins,
          QCoreApplication::applicationFilePath(),
          {QStringLiteral("--reset-settings-in"), folder}};
}

TEST_F(KilledAtEveryCall, OfTheResetTheSetupFileIsTheOldOrTheStandardOne) {
  const QString folder = ResetFolder(dir.path());
  const QByteArray before = FileBytes(folder + "Setup/Setup.txt");
  Start(strace, ResetTraced(folder), std::nullopt, log);
  ASSERT_TRUE(strace.waitForFinished(60000));
  ASSERT_EQ(strace.exitCode(), 0) << strace.readAllStandardError().toStdString();
  const QByteArray after = FileBytes(folder + "Setup/Setup.txt");
  ASSERT_EQ(after, FileBytes(folder + "Setup/Standard_Setup.txt")) << "the reset saves the standard settings";

  const std::vector<TracedCall> traced = ParseTrace(FileBytes(log));
  const auto begins =
      std::find_if(traced.begin(), traced.end(), [](const TracedCall& c) { return c.line.contains("reset-begins"); });
  ASSERT_NE(begins, traced.end());
  const std::vector<TracedCall> calls = Changing(begins, traced.end());

  QTemporaryDir untouched;
  const QStringList brewers = ShownAtTheNextStart(ResetFolder(untouched.path()));
  const QStringList standard = ShownAtTheNextStart(folder);
  ASSERT_NE(brewers, standard);
  KillAtEach(calls, ResetFolder, ResetTraced, before, after, brewers, standard);
}

}  // namespace

// Run by the reset test as a program of its own: the window started in `folder`, then reset.
int ResetSettingsIn(const QString& folder) {
  Kettle k(Kettle::NoWindow);
  k.appDir = folder;
  k.Create(Kettle::Started);
  // Marks in the trace where the reset begins: an open of a file that is not there.
  if (const int fd = ::open(QFile::encodeName(folder + kResetBegins).constData(), O_RDONLY); fd >= 0) ::close(fd);
  k.form->Button2->Click();  // the question is answered with OK
  return k.dialogs.ErrorBoxTexts().empty() ? 0 : 1;
}
