// The recipe, the start-up settings and the setup file are saved whole or not at all: a save
// that fails or is cut off at any point leaves the old file byte for byte.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "file_calls.h"
#include "built_program.h"
#include "kettle.h"
#include "unprivileged.h"

namespace {

// One way the program writes a file, started through the window's own controls so that the test
// covers the path from the click to the disk. `folder` and `file` together name the target.
struct Save {
  const char* what;
  const char* folder;  // under the program folder
  const char* file;
  std::function<void(Kettle&)> run;  // as the brewer starts it
};

std::vector<Save> Saves() {
  return {
      {"recipe", "Rezepte", "Helles.rzt",
       [](Kettle& k) {
         // The answer is queued before the click, because the click is what asks for the file
         // name.
         k.fileDialogs.Answer(k.path("Rezepte/Helles.rzt"));
         k.form->BitBtn9->Click();
       }},
      {"start-up settings", "Setup", "settings.txt", [](Kettle& k) { k.form->Button17->Click(); }},
      {"setup", "Setup", "Setup.txt",
       [](Kettle& k) { k.form->ComboBox8->UserPick(k.form->ComboBox8->Text() == "632" ? "956" : "632"); }},
  };
}

// The name a save writes under before the rename: "Setup.txt" gives ".Setup.txt.tmp".
std::string Hidden(const Save& s) { return std::string(".") + s.file + ".tmp"; }

QStringList Leftovers(const Kettle& k, const Save& s) {
  // These names start with a dot, so without QDir::Hidden entryList would leave them out and the
  // check would pass with the file still there.
  return QDir(k.path(s.folder)).entryList({"*.tmp"}, QDir::Files | QDir::Hidden | QDir::System);
}

TEST(WholeSaves, AFailureAtAnyStepLeavesTheOldFileByteForByte) {
  struct Fault {
    const char* what;
    std::function<void(FileCallRecorder&)> arm;
  };
  const std::vector<Fault> faults{
      {"first write fails", [](FileCallRecorder& r) { r.failWrite = 1; }},
      {"third write fails", [](FileCallRecorder& r) { r.failWrite = 3; }},
      {"flush to disk fails", [](FileCallRecorder& r) { r.failSync = true; }},
      {"close fails", [](FileCallRecorder& r) { r.failClose = true; }},
      {"rename fails", [](FileCallRecorder& r) { r.failRename = true; }},
  };
  for (const Save& save : Saves()) {
    for (const Fault& fault : faults) {
      SCOPED_TRACE(std::string(save.what) + ", " + fault.what);
      Kettle k;
      const QString target = k.path(QString(save.folder) + "/" + save.file);
      save.run(k);  // a good save first: the old file is one the program wrote
      ASSERT_TRUE(k.dialogs.ErrorBoxTexts().empty());
      const QByteArray old = FileBytes(target);
      k.form->RestName[1]->SetText("Geändert");
      k.dialogs.shown.clear();
      {
        FileCallRecorder disk;
        disk.watched = [&](const std::string& name) { return name == Hidden(save); };
        fault.arm(disk);
        save.run(k);
      }
      EXPECT_EQ(k.dialogs.Texts(), std::vector<QString>{"Zu wenig Speicherplatz."}) << "nothing said of replacing it";
      EXPECT_EQ(FileBytes(target), old);
      EXPECT_EQ(Leftovers(k, save), QStringList());
      EXPECT_FALSE(k.form->WorkTextFile.IsOpen());
    }
  }
}

// The flush comes before the rename so that the real name never points to data still missing from
// the disk after a power cut. The folder is flushed last because the rename itself is an entry in
// the folder.
TEST(WholeSaves, WriteFlushRenameFlushFolderInThisOrder) {
  for (const Save& save : Saves()) {
    SCOPED_TRACE(save.what);
    Kettle k;
    const std::string folder = std::string(save.folder) + "/";
    FileCallRecorder disk;
    disk.watched = [&](const std::string& name) { return name == Hidden(save) || name == save.file || name == folder; };
    save.run(k);
    // Calls before the hidden file is opened, such as reads of the target, do not count as steps
    // of the save.
    auto from = std::find(disk.calls.begin(), disk.calls.end(), "open " + Hidden(save));
    ASSERT_NE(from, disk.calls.end());
    std::vector<std::string> steps;
    // Opening and closing the folder only serve its flush, so both are dropped and the flush alone
    // is compared.
    for (auto it = from; it != disk.calls.end(); ++it)
      if (*it != "open " + folder && *it != "close " + folder) steps.push_back(*it);
    EXPECT_EQ(steps, (std::vector<std::string>{"open " + Hidden(save), "write " + Hidden(save), "sync " + Hidden(save),
                                               "close " + Hidden(save), "rename " + Hidden(save) + " " + save.file,
                                               "sync " + folder}));
  }
}

TEST(WholeSaves, AStaleHiddenFileGoesAtTheNextSaveAndATargetThatMayNotBeWrittenStays) {
  bool unprivileged = true;
  for (const Save& save : Saves()) {
    SCOPED_TRACE(save.what);
    Kettle k;
    const QString target = k.path(QString(save.folder) + "/" + save.file);
    const QString stale = k.path(QString(save.folder) + "/" + QString::fromStdString(Hidden(save)));
    WriteFileBytes(stale, "left by a save that was cut off");
    save.run(k);
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(k.dialogs.ErrorBoxTexts().empty());

    const QByteArray old = FileBytes(target);
    QFile::setPermissions(target, QFileDevice::ReadOwner);
    // Only the file is locked: anybody may enter the folders.
    QFile::setPermissions(k.dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                            QFileDevice::ExeGroup | QFileDevice::ExeOther);
    const std::optional<QByteArray> boxes = AsUnprivilegedUser([&] {
      save.run(k);
      QByteArray texts;
      for (const QString& box : k.dialogs.ErrorBoxTexts()) texts += box.toUtf8() + '\n';
      return texts;
    });
    if (!boxes) {
      unprivileged = false;
      continue;
    }
    EXPECT_EQ(*boxes, "Dateizugriff verweigert.\n");
    EXPECT_EQ(FileBytes(target), old);
    EXPECT_EQ(Leftovers(k, save), QStringList());
  }
  if (!unprivileged) GTEST_SKIP() << "root writes read-only files, and this root cannot become user 65534";
}

struct stat StatOf(const QString& path) {
  struct stat st {};
  EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
  return st;
}

// A group other than our own that this process may give a file: any group for root, else one
// of the user's other groups.
std::optional<gid_t> AnotherGroup() {
  if (::geteuid() == 0) return gid_t(65534) == ::getegid() ? gid_t(100) : gid_t(65534);
  gid_t groups[256];
  const int n = ::getgroups(256, groups);
  for (int i = 0; i < n; ++i)
    if (groups[i] != ::getegid()) return groups[i];
  return std::nullopt;
}

// The file kept in a folder shared with others and linked into the program folder, readable
// and writable by its group: a save writes the new content into that file, through the link.
TEST(WholeSaves, ASaveThroughALinkReplacesItsTargetAndKeepsModeAndGroup) {
  const std::optional<gid_t> group = AnotherGroup();
  for (const Save& save : Saves()) {
    for (const bool relative : {false, true}) {
      SCOPED_TRACE(std::string(save.what) + (relative ? ", relative link" : ", absolute link"));
      Kettle k;
      const QString link = k.path(QString(save.folder) + "/" + save.file);
      save.run(k);
      const QByteArray old = FileBytes(link);
      const QString shared = k.path("Geteilt");
      ASSERT_TRUE(QDir().mkpath(shared));
      const QString target = shared + "/" + save.file;
      ASSERT_TRUE(QFile::rename(link, target));
      const QString linkText = relative ? QStringLiteral("../Geteilt/") + save.file : target;
      ASSERT_EQ(::symlink(QFile::encodeName(linkText).constData(), QFile::encodeName(link).constData()), 0);
      ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0664), 0);
      if (group) {
        ASSERT_EQ(::chown(QFile::encodeName(target).constData(), uid_t(-1), *group), 0);
      }
      const QString staleBesideTarget = shared + "/" + QString::fromStdString(Hidden(save));
      WriteFileBytes(staleBesideTarget, "left by a save that was cut off");

      k.form->RestName[1]->SetText("Geändert");
      save.run(k);
      EXPECT_TRUE(k.dialogs.ErrorBoxTexts().empty());
      char stored[4096] = {};
      ASSERT_GT(::readlink(QFile::encodeName(link).constData(), stored, sizeof stored - 1), 0);
      EXPECT_EQ(QString::fromUtf8(stored), linkText) << "the link itself is untouched";
      const QByteArray now = FileBytes(target);
      EXPECT_NE(now, old);
      EXPECT_EQ(FileBytes(link), now);
      const struct stat st = StatOf(target);
      EXPECT_EQ(st.st_mode & 07777, 0664u);
      if (group) {
        EXPECT_EQ(st.st_gid, *group);
      }
      EXPECT_FALSE(QFile::exists(staleBesideTarget));
      EXPECT_EQ(Leftovers(k, save), QStringList());
      EXPECT_EQ(QDir(shared).entryList(QDir::Files | QDir::Hidden), QStringList{save.file});
    }
  }
}

// A page change saves the setup file with the bytes it holds: nothing is written then, and a
// stale hidden file still goes.
TEST(WholeSaves, ASetupSaveThatChangesNothingLeavesTheFileAlone) {
  Kettle k;
  // Brings the file to the bytes the form would write, so that the page change below finds nothing
  // to alter.
  k.form->SaveSetupAndApply();
  const QString stale = k.path("Setup/.Setup.txt.tmp");
  WriteFileBytes(stale, "left by a save that was cut off");
  FileCallRecorder disk;
  disk.watched = [](const std::string& name) { return name == ".Setup.txt.tmp"; };
  k.form->PageControl1Change();
  EXPECT_EQ(disk.calls, std::vector<std::string>());
  EXPECT_FALSE(QFile::exists(stale));
  // A real change seen by the same recorder shows that the empty list above did not come from a
  // watch that matches nothing.
  k.form->ComboBox8->UserPick("632");
  EXPECT_EQ(disk.calls.front(), "open .Setup.txt.tmp") << "a change is written";
  EXPECT_TRUE(k.dialogs.ErrorBoxTexts().empty());
}

// The built program, killed in the middle of a setup save at start-up, comes up again.
TEST(WholeSaves, TheProgramKilledDuringASetupSaveStartsAgain) {
  const QString strace = QStandardPaths::findExecutable("strace");
  if (strace.isEmpty()) GTEST_SKIP() << "strace is not installed (tools/deps.sh --tests installs it)";
  if (QProcess::execute(strace, {"-o", "/dev/null", "true"}) != 0) GTEST_SKIP() << "tracing is not permitted here";
  QTemporaryDir dir;
  const QString folder = MakeFolderWithProgram(dir.path());
  const QString setup = folder + "Setup/Setup.txt", status = folder + "Display/display.txt";
  // Line ends as an editor might leave them, so that the start-up writes the file anew.
  const QByteArray before = FileBytes(setup).replace("\r\n", "\n");
  WriteFileBytes(setup, before);
  QFile::remove(status);

  const QProcessEnvironment env = ProgramEnvironment();
  QProcess traced;
  traced.setProcessEnvironment(env);
  // Killed at the third write into the setup file, whatever name the save writes it under.
  traced.start(strace, {"-f", "-o", "/dev/null", "-e", "trace=write", "-e", "inject=write:signal=KILL:when=3", "-P",
                        setup, "-P", folder + "Setup/.Setup.txt.tmp", folder + "Zymatron"});
  ASSERT_TRUE(traced.waitForStarted(10000));
  ASSERT_TRUE(traced.waitForFinished(30000)) << "not killed during a setup save";
  EXPECT_FALSE(QFile::exists(status)) << "killed before the start-up was done";
  EXPECT_EQ(FileBytes(setup), before);

  QProcess program;
  program.setProcessEnvironment(env);
  program.start(folder + "Zymatron", {});
  ASSERT_TRUE(program.waitForStarted(10000));
  const QDeadlineTimer deadline(std::chrono::seconds(30));
  while (!FileBytes(status).endsWith("inaktiv\r\n") && !deadline.hasExpired() && program.state() == QProcess::Running)
    program.waitForFinished(50);
  EXPECT_TRUE(FileBytes(status).endsWith("inaktiv\r\n")) << "the start-up did not get past the setup file";
  program.terminate();
  EXPECT_TRUE(program.waitForFinished(30000));
  EXPECT_EQ(FileBytes(setup).count("\r\n"), 47);
}

}  // namespace
