// The install step of the build (what ./run.sh runs): it lays out the brewer's program folder
// outside the checkout, updates the program in it without touching the brewer's files, and
// writes the menu entry.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>

#include "kettle.h"
#include "built_program.h"

using namespace Qt::StringLiterals;

namespace {

// The exit code is cmake's own, or -1 when the run could not be waited to its end. The output
// holds both channels of cmake as one text. Callers assert on the code before they look at the
// folder.
struct Installed {
  int exitCode;
  QString output;
};

// The build's install script into `folder`, for a user whose home is `home`; `earlier` stands
// for the program folder an earlier build laid out in the checkout.
Installed Install(const QString& folder, const QString& home, const QString& earlier) {
  // The child gets a cleaned environment, because the settings of whoever runs the tests would
  // steer the install. XDG_DATA_HOME takes precedence over HOME/.local/share for menu entries, and
  // cmake puts DESTDIR in front of every install path, so both would lead files out of the
  // temporary folder.
  QProcess cmake;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(u"HOME"_s, home);
  env.remove(u"XDG_DATA_HOME"_s);
  env.remove(u"DESTDIR"_s);
  cmake.setProcessEnvironment(env);
  cmake.setProcessChannelMode(QProcess::MergedChannels);
  // Each definition must stand before -P, or the script does not see it. The arguments go to cmake
  // as a list with no shell between, so blanks, quotes and a literal $HOME in the folder name
  // arrive unchanged.
  cmake.start(QStringLiteral(ZYMATRON_CMAKE),
              {u"-DCMAKE_INSTALL_PREFIX="_s + folder, u"-DZYMATRON_EARLIER_FOLDER="_s + earlier, u"-P"_s,
               QStringLiteral(ZYMATRON_BUILD_DIR "/cmake_install.cmake")});
  // False both after two minutes and when cmake could not be started; the -1 then fails the
  // caller's check for 0.
  if (!cmake.waitForFinished(120000)) return {-1, u"cmake did not finish"_s};
  return {cmake.exitCode(), QString::fromLocal8Bit(cmake.readAll())};
}

// `relative` has no leading slash, since the literal already ends in one; the same goes for
// Shipped.
QString Built(const QString& relative) { return QStringLiteral(ZYMATRON_PROGRAM_DIR "/") + relative; }
QString Shipped(const QString& relative) { return QStringLiteral(ZYMATRON_SOURCE_DIR "/data/") + relative; }

// What a brewer does to a program folder between two updates.
const std::vector<std::pair<QString, QByteArray>> kBrewersFiles{
    {u"Digitemp/Externe_Sensorsoftware.bat"_s, "#!/bin/sh\nexec my-sensor --to \"$1\"\n"},
    {u"Digitemp/Digitemp_Einstellungen.txt"_s, "ADAPTER=/dev/serial/by-id/usb-FTDI_adapter-if00-port0\r\n"},
    {u"Digitemp/digitemp.cfg"_s, "TTY /dev/ttyUSB1\n"},
    {u"Setup/Setup.txt"_s, "Installationsverzeichnis;Standard\r\nSteuerung;LPT\r\n"},
    {u"Setup/settings.txt"_s, "Rast 1\r\nFALSE\r\n"},
    {u"Rezepte/Helles.rzt"_s, "my own Helles\r\n"},
    {u"Rezepte/Mein Dunkles.rzt"_s, "Dunkel\r\n"},
    {u"log/14-03-2026_Dunkles.log"_s, "14.03.2026;09:00:00;1;1;0;0;40.0;65;\r\n"},
    {u"Temperatur/log.txt"_s, "14-03-2026 09:00:00;40.0\r\n"},
};

void Write(const QString& folder, const std::vector<std::pair<QString, QByteArray>>& files) {
  for (const auto& [name, bytes] : files) WriteFileBytes(folder + u'/' + name, bytes);
}

// Installs twice into one folder. Between the two runs the brewer's files are rewritten, a sample
// is deleted and program files are spoiled, so that the second run must treat each of the three
// differently.
TEST(Install, AnUpdateReplacesTheProgramAndKeepsEveryFileOfTheBrewer) {
  QTemporaryDir tmp;
  // The blanks and the literal $HOME are part of the folder's name. If a step expanded or split
  // them, the files would land elsewhere and the checks below would not find them.
  const QString folder = tmp.path() + u"/Brauen mit $HOME/Zymatron"_s, home = tmp.path() + u"/home"_s;
  const Installed first = Install(folder, home, tmp.path() + u"/no earlier build"_s);
  ASSERT_EQ(first.exitCode, 0) << first.output.toStdString();
  EXPECT_FALSE(first.output.contains(u"Took over"_s));
  // a new folder gets the samples, and sensor scripts that can run
  for (const QString& sample : {u"Rezepte/Helles.rzt"_s, u"Rezepte/Weizen.rzt"_s, u"log/Test-Log.log"_s})
    EXPECT_EQ(FileBytes(folder + u'/' + sample), FileBytes(Shipped(sample))) << sample.toStdString();
  for (const QString& script : {u"Digitemp/Digitemp.bat"_s, u"Digitemp/Externe_Sensorsoftware.bat"_s})
    EXPECT_TRUE(QFileInfo(folder + u'/' + script).isExecutable()) << script.toStdString();
  for (const char* dir : {"Setup", "Rezepte", "Temperatur", "Display", "Graphics", "log", "Digitemp", "Help"})
    EXPECT_TRUE(QFileInfo(folder + u'/' + QLatin1String(dir)).isDir()) << dir;

  Write(folder, kBrewersFiles);
  // The assertion also proves that the sample was there to delete; otherwise its absence after the
  // second install would show nothing.
  ASSERT_TRUE(QFile::remove(folder + u"/Rezepte/Weizen.rzt"_s));
  // files of the program that are not the brewer's to change
  const QStringList programs{u"Zymatron"_s, u"Graphics/Feuer-ein.bmp"_s, u"Graphics/Zymatron.png"_s,
                             u"Help/Help.html"_s, u"Setup/Standard_Setup.txt"_s};
  // Spoiled contents make the later comparison count: it can hold only if the second install wrote
  // these files again.
  for (const QString& name : programs) WriteFileBytes(folder + u'/' + name, "changed by hand");

  const Installed second = Install(folder, home, tmp.path() + u"/no earlier build"_s);
  ASSERT_EQ(second.exitCode, 0) << second.output.toStdString();
  for (const auto& [name, bytes] : kBrewersFiles)
    EXPECT_EQ(FileBytes(folder + u'/' + name), bytes) << name.toStdString();
  EXPECT_FALSE(QFile::exists(folder + u"/Rezepte/Weizen.rzt"_s)) << "a deleted sample came back";
  for (const QString& name : programs) {
    // Help and Setup files are compared with the source's data folder, the rest with the build's
    // program folder: Help/Help.html with Shipped, Graphics/Feuer-ein.bmp with Built.
    const QString source = name.startsWith(u"Help/"_s) || name.startsWith(u"Setup/"_s) ? Shipped(name) : Built(name);
    EXPECT_EQ(FileBytes(folder + u'/' + name), FileBytes(source)) << name.toStdString();
  }
}

TEST(Install, ANewFolderTakesOverTheBrewersFilesOfTheEarlierBuildFolderOnly) {
  struct Case {
    const char* what;
    bool brewerWorked;
  };
  for (const Case& c : {Case{"a folder the brewer used", true}, Case{"a folder as the build laid it out", false}}) {
    SCOPED_TRACE(c.what);
    QTemporaryDir tmp;
    const QString earlier = tmp.path() + u"/build/Zymatron"_s, folder = tmp.path() + u"/Zymatron"_s;
    MakeProgramFolder(earlier);
    if (c.brewerWorked) {
      Write(earlier, kBrewersFiles);
      ASSERT_TRUE(QFile::remove(earlier + u"/Rezepte/Weizen.rzt"_s));
    }
    // Done in both cases. An outdated program file must not be carried into the new folder, and in
    // the unused folder this difference alone must not count as the brewer's work.
    WriteFileBytes(earlier + u"/Setup/Standard_Setup.txt"_s, "an older standard setup");

    const Installed installed = Install(folder, tmp.path() + u"/home"_s, earlier);
    ASSERT_EQ(installed.exitCode, 0) << installed.output.toStdString();
    EXPECT_EQ(installed.output.contains(u"Took over the brewer's files"_s), c.brewerWorked)
        << installed.output.toStdString();
    if (c.brewerWorked) {
      for (const auto& [name, bytes] : kBrewersFiles)
        EXPECT_EQ(FileBytes(folder + u'/' + name), bytes) << name.toStdString();
      EXPECT_FALSE(QFile::exists(folder + u"/Rezepte/Weizen.rzt"_s)) << "a sample the brewer deleted came back";
      // Equal bytes are not enough for the script: it must also keep its right to run.
      EXPECT_TRUE(QFileInfo(folder + u"/Digitemp/Externe_Sensorsoftware.bat"_s).isExecutable());
    } else {
      EXPECT_EQ(FileBytes(folder + u"/Rezepte/Weizen.rzt"_s), FileBytes(Shipped(u"Rezepte/Weizen.rzt"_s)));
    }
    EXPECT_EQ(FileBytes(folder + u"/Setup/Standard_Setup.txt"_s), FileBytes(Shipped(u"Setup/Standard_Setup.txt"_s)));
    // The files are copied, not moved.
    EXPECT_TRUE(QFile::exists(earlier + u"/Setup/Setup.txt"_s)) << "the earlier folder stays as it was";
  }
}

// The Exec value of a menu entry as the desktop splits it, for an entry of one argument.
QString ExecProgram(QString value) {
  // With the order reversed, \\$ would end as \$ instead of $. In the right order "/t/100%%
  // \\$HOME" becomes "/t/100%% \$HOME" here, then loses its outer quotes, and the last line makes
  // it /t/100% $HOME.
  value.replace(u"\\\\"_s, u"\\"_s);  // the value's own escape first
  if (!value.startsWith(u'"') || !value.endsWith(u'"')) return value;
  value = value.mid(1, value.size() - 2);
  static const QRegularExpression escaped(uR"(\\(["`$\\]))"_s);
  return value.replace(escaped, u"\\1"_s).replace(u"%%"_s, u"%"_s);
}

TEST(Install, TheMenuEntryStartsTheInstalledProgramWhichFindsItsFolder) {
  QTemporaryDir tmp;
  // The name packs in characters that quoting has to deal with: double quote, percent, dollar,
  // semicolon, backtick and blank.
  const QString folder = tmp.path() + u"/Brau \"Keller\" 100% $HOME; `x`/Zymatron"_s, home = tmp.path() + u"/home"_s;
  const Installed installed = Install(folder, home, QString());
  ASSERT_EQ(installed.exitCode, 0) << installed.output.toStdString();

  const QString file = home + u"/.local/share/applications/Zymatron.desktop"_s;
  QProcess validate;
  validate.setProcessChannelMode(QProcess::MergedChannels);
  validate.start(u"desktop-file-validate"_s, {file});
  // Also false when the tool is not installed, hence the hint in the message.
  ASSERT_TRUE(validate.waitForFinished(30000)) << "desktop-file-validate (tools/deps.sh --tests installs it)";
  EXPECT_EQ(validate.exitCode(), 0) << validate.readAll().toStdString();
  QMap<QString, QString> entry;
  const QList<QByteArray> lines = FileBytes(file).split('\n');
  ASSERT_EQ(lines.value(0), "[Desktop Entry]");
  // Splits at the first equals sign, so a value may contain more of them. Group headers and blank
  // lines have none and are skipped.
  for (const QByteArray& line : lines)
    if (const qsizetype eq = line.indexOf('='); eq > 0)
      entry.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
  EXPECT_EQ(entry.value(u"Type"_s), u"Application"_s);
  EXPECT_EQ(entry.value(u"Name"_s), u"Zymatron"_s);
  EXPECT_TRUE(entry.value(u"Comment"_s).contains(u"Rührwerk"_s)) << entry.value(u"Comment"_s).toStdString();
  EXPECT_TRUE(entry.value(u"Categories"_s).endsWith(u';')) << entry.value(u"Categories"_s).toStdString();
  const QString program = ExecProgram(entry.value(u"Exec"_s));
  EXPECT_EQ(program, folder + u"/Zymatron"_s) << entry.value(u"Exec"_s).toStdString();
  // Compared as it stands, because the quoting of Exec does not apply to Path.
  EXPECT_EQ(entry.value(u"Path"_s), folder);
  // An image that cannot be loaded has size 0 x 0, so this also proves that the icon's path leads
  // to a readable picture.
  EXPECT_EQ(QImage(entry.value(u"Icon"_s)).size(), QSize(256, 256)) << entry.value(u"Icon"_s).toStdString();

  // started the way the menu starts it: the data folders are found beside the program
  QProcess started;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Lets the window come up without a display.
  env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
  started.setProcessEnvironment(env);
  // From the root folder a data path relative to the working directory would miss, so the status
  // file below appears only if the program goes by its own location.
  started.setWorkingDirectory(u"/"_s);
  started.start(program, {});
  ASSERT_TRUE(started.waitForStarted(10000)) << started.errorString().toStdString();
  const QString status = folder + u"/Display/display.txt"_s;
  EXPECT_TRUE(WaitUntil(started, [&] { return FileBytes(status).endsWith("inaktiv\r\n"); }))
      << started.readAllStandardError().toStdString();
  // Sent only after the status text is complete, so the exit code 0 below speaks for a program
  // that had come up.
  ASSERT_TRUE(SendSignal(started, SIGTERM));
  ASSERT_TRUE(started.waitForFinished(30000));
  EXPECT_EQ(started.exitCode(), 0);
}

}  // namespace
