/*
 * Checks the text-file layer against real files in a temporary folder, and the conversions beneath
 * it as plain functions. The file tests compare raw bytes with the text passed through a
 * TTextFile, so encoding and line ends are checked on disk and not only by a round trip. One
 * TTextFile follows the cycle of assign, open by Reset, Rewrite or Append, transfer and close, and
 * is often reused within a test. Failures arrive as EInOutError, which a helper turns into plain
 * numbers to compare.
 */
#include "file_calls.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "unprivileged.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Gives UTF-8, so results compare directly with the string literals.
std::string U8(const QString& s) { return s.toStdString(); }

// A file that cannot be opened yields a marker instead of empty bytes, so it cannot pass for an
// existing empty file.
QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The ASSERT leaves only this helper: the calling test is marked as failed but runs on.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Returns 0 when the call throws nothing, so 0 stands for success. Exceptions of other types pass
// through to the test.
template <typename F>
int IoCodeOf(F&& f) {
  try {
    f();
  } catch (const EInOutError& e) {
    return e.ErrorCode;
  }
  return 0;
}

class TextFileTest : public ::testing::Test {
protected:
  QString Path(const QString& name) const { return dir.filePath(name); }
  // Declared before the file so that it is destroyed after it: the TTextFile ends while its folder
  // still exists.
  QTemporaryDir dir;
  TTextFile file;
};

}  // namespace

// ---- codepage -------------------------------------------------------------

TEST(Codepage, GermanTextAndSymbols) {
  struct Case {
    const char* text;
    QByteArray bytes;
  };
  // The degree sign and the C are separate literals because a hex escape takes in every hex digit
  // that follows: "\xB0C" would be read as one escape.
  for (const auto& [text, bytes] : std::vector<Case>{{"Kühlung", "K\xFChlung"},
                                                     {"°", "\xB0"},
                                                     {"€", "\x80"},
                                                     {"Rührwerk ÄÖÜß", "R\xFChrwerk \xC4\xD6\xDC\xDF"},
                                                     {"21.0 °C",
                                                      "21.0 \xB0"
                                                      "C"}}) {
    EXPECT_EQ(ToCp1252(QString::fromUtf8(text)), bytes) << text;
    EXPECT_EQ(U8(FromCp1252(bytes)), text) << text;
  }
}

TEST(Codepage, EveryByteRoundTrips) {
  QByteArray all;
  for (int b = 0; b < 256; ++b) all.append(char(b));
  const QString text = FromCp1252(all);
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(ToCp1252(text), all);
  // Windows-1252 assigns no character to these five bytes. They must map to the code point of the
  // same number, or the round trip would lose them.
  for (int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) EXPECT_EQ(text[b].unicode(), b);
  EXPECT_EQ(text[0x80].unicode(), 0x20AC);
}

TEST(Codepage, CharactersOutsideBecomeQuestionMarks) {
  // The emoji takes two UTF-16 units in a QString but must give one question mark, not two. 0x1A
  // is a control character inside the codepage and passes unchanged.
  EXPECT_EQ(ToCp1252(QString::fromUtf8("a中b😀c\x1A")), QByteArray("a?b?c\x1A"));
}

// ---- writing --------------------------------------------------------------

TEST_F(TextFileTest, WritesWindowsTextWithCrLf) {
  file.AssignFile(Path("a.txt"));
  file.Rewrite();
  EXPECT_TRUE(file.IsOpen());
  file.WriteLn("Kühlung");
  // Write adds no line end, so both pieces stay on one line until the empty WriteLn ends it: "a"
  // and "b;" give "ab;" and CR LF.
  file.Write("a");
  file.Write("b;");
  file.WriteLn();
  file.WriteLn("21.0 °C");
  file.CloseFile();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(ReadBytes(Path("a.txt")), QByteArray("K\xFChlung\r\nab;\r\n21.0 \xB0"
                                                 "C\r\n"));
}

TEST_F(TextFileTest, RewriteReplacesAndAppendAddsAtTheEnd) {
  WriteBytes(Path("a.txt"), "old content that is long\r\n");
  file.AssignFile(Path("a.txt"));
  file.Rewrite();
  file.WriteLn("1");
  file.CloseFile();
  // No new AssignFile is needed: the name stays assigned after CloseFile.
  file.Append();
  file.WriteLn("2");
  file.CloseFile();
  EXPECT_EQ(ReadBytes(Path("a.txt")), QByteArray("1\r\n2\r\n"));
}

TEST_F(TextFileTest, OutputReachesTheFileInSmallBlocksWhileOpen) {
  // A log kept open for a whole run is copied for viewing while it grows.
  file.AssignFile(Path("log.log"));
  file.Rewrite();
  for (int i = 0; i < 20; ++i) file.WriteLn("01.01.2000;09:30:10;1;0;0;0;63.5;66;");
  // Each line has 36 characters plus CR LF, so 760 bytes in all. With at most 128 bytes still held
  // back, at least 632 must be on disk before the close.
  const qsizetype written = 20 * 38;
  const qsizetype onDisk = ReadBytes(Path("log.log")).size();
  EXPECT_GE(onDisk, written - 128);
  EXPECT_LE(onDisk, written);
  file.CloseFile();
  EXPECT_EQ(ReadBytes(Path("log.log")).size(), written);
}

TEST_F(TextFileTest, AnOpenFileIsFlushedWhenItsVariableEnds) {
  {
    TTextFile scoped;
    scoped.AssignFile(Path("a.txt"));
    scoped.Rewrite();
    scoped.WriteLn("x");
  }
  // Read only after the inner block, when the destructor has run without any CloseFile.
  EXPECT_EQ(ReadBytes(Path("a.txt")), QByteArray("x\r\n"));
}

// ---- reading --------------------------------------------------------------

TEST_F(TextFileTest, LinesEndAtLfWithOrWithoutCr) {
  // Mixes CR LF and bare LF, has two empty lines in a row and ends without a line end; the last
  // piece must still count as a line.
  WriteBytes(Path("a.txt"), "a\r\nb\n\r\n\nlast \xB0\x80");
  file.AssignFile(Path("a.txt"));
  file.Reset();
  std::vector<std::string> lines;
  while (!file.Eof()) lines.push_back(U8(file.ReadLn()));
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "", "", "last °€"}));
  file.CloseFile();
}

TEST_F(TextFileTest, ReadingBehindTheEndGivesEmptyLines) {
  WriteBytes(Path("a.txt"), "only\r\n");
  file.AssignFile(Path("a.txt"));
  file.Reset();
  EXPECT_FALSE(file.Eof());
  EXPECT_EQ(U8(file.ReadLn()), "only");
  // The line end closes the last line and does not begin another, so Eof holds at once.
  EXPECT_TRUE(file.Eof());
  EXPECT_EQ(U8(file.ReadLn()), "");
  EXPECT_EQ(U8(file.ReadLn()), "");
  EXPECT_TRUE(file.Eof());
  file.CloseFile();

  WriteBytes(Path("empty.txt"), "");
  file.AssignFile(Path("empty.txt"));
  file.Reset();
  EXPECT_TRUE(file.Eof());
  EXPECT_EQ(U8(file.ReadLn()), "");
  file.CloseFile();
}

TEST_F(TextFileTest, LongFilesReadBackLineForLine) {
  file.AssignFile(Path("big.txt"));
  file.Rewrite();
  // The lines grow from 23 to 26 bytes with the counter, 76,890 bytes in total, so the file is far
  // larger than one small block.
  for (int i = 0; i < 3000; ++i) file.WriteLn(QStringLiteral("01-01-2000 00:00:00;%1").arg(i));
  file.CloseFile();
  file.Reset();
  int n = 0;
  while (!file.Eof()) {
    // The number in each line shows a lost, doubled or torn line at the place where it happens,
    // and ASSERT stops there.
    ASSERT_EQ(U8(file.ReadLn()), U8(QStringLiteral("01-01-2000 00:00:00;%1").arg(n)));
    ++n;
  }
  EXPECT_EQ(n, 3000);
  file.CloseFile();
}

// ---- errors ---------------------------------------------------------------

TEST_F(TextFileTest, OpeningFailuresCarryTheWindowsCodes) {
  QDir(dir.path()).mkdir("sub");
  struct Case {
    const char* what;
    QString path;
    void (TTextFile::*open)();
    int code;
  };
  // A missing file gives 2, a missing folder on the way to it 3, and a folder standing where the
  // file should be 5.
  for (const auto& c : std::vector<Case>{{"read missing file", Path("none.txt"), &TTextFile::Reset, 2},
                                         {"append missing file", Path("none.txt"), &TTextFile::Append, 2},
                                         {"read in missing folder", Path("no/x.txt"), &TTextFile::Reset, 3},
                                         {"create in missing folder", Path("no/x.txt"), &TTextFile::Rewrite, 3},
                                         {"read a folder", Path("sub"), &TTextFile::Reset, 5},
                                         {"create over a folder", Path("sub"), &TTextFile::Rewrite, 5}}) {
    // The same object goes through every case, so a failed open must leave it closed and ready for
    // the next name.
    file.AssignFile(c.path);
    EXPECT_EQ(IoCodeOf([&] { (file.*c.open)(); }), c.code) << c.what;
    EXPECT_FALSE(file.IsOpen()) << c.what;
  }
  file.AssignFile(Path("none.txt"));
  try {
    file.Reset();
    // Reached only if Reset throws nothing; without it the message check would be skipped
    // silently.
    FAIL();
  } catch (const EInOutError& e) {
    EXPECT_EQ(U8(e.Message()), "Datei nicht gefunden");
  }
}

TEST_F(TextFileTest, AccessDeniedIsCode5) {
  WriteBytes(Path("locked.txt"), "x\r\n");
  QFile::setPermissions(Path("locked.txt"), QFileDevice::Permissions());
  // Only the file is locked: the folder may be entered by anybody.
  QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                        QFileDevice::ExeGroup | QFileDevice::ExeOther);
  // The codes come back as bytes, "5 5" when both opens are denied. An empty result means the user
  // could not be changed, and the test is skipped.
  const std::optional<QByteArray> codes = AsUnprivilegedUser([&] {
    file.AssignFile(Path("locked.txt"));
    return QByteArray::number(IoCodeOf([&] { file.Reset(); })) + ' ' +
           QByteArray::number(IoCodeOf([&] { file.Rewrite(); }));
  });
  if (!codes) GTEST_SKIP() << "root reads every file, and this root cannot become user 65534";
  EXPECT_EQ(*codes, "5 5") << "read, create";
}

TEST_F(TextFileTest, WrongModeAndClosedFileCodes) {
  // Assigned but not yet open: every operation gives 103. Once open, reading a file opened for
  // writing gives 104, Eof included, and writing to one opened for reading gives 105.
  file.AssignFile(Path("a.txt"));
  EXPECT_EQ(IoCodeOf([&] { file.CloseFile(); }), 103);
  EXPECT_EQ(IoCodeOf([&] { file.ReadLn(); }), 103);
  EXPECT_EQ(IoCodeOf([&] { file.WriteLn("x"); }), 103);
  file.Rewrite();
  EXPECT_EQ(IoCodeOf([&] { file.ReadLn(); }), 104);
  EXPECT_EQ(IoCodeOf([&] { file.Eof(); }), 104);
  file.CloseFile();
  // Succeeds because the Rewrite above has already created the file.
  file.Reset();
  EXPECT_EQ(IoCodeOf([&] { file.WriteLn("x"); }), 105);
  EXPECT_EQ(IoCodeOf([&] { file.Write("x"); }), 105);
  file.CloseFile();
  try {
    file.CloseFile();
    FAIL();
  } catch (const EInOutError& e) {
    // This code has the general text with its number, unlike code 2, which has a sentence of its
    // own.
    EXPECT_EQ(U8(e.Message()), "E/A-Fehler 103");
  }
}

TEST_F(TextFileTest, AFullDiskShowsWhenTheBufferIsWrittenAtClose) {
  FileCallRecorder fullDisk;
  fullDisk.failWrites = true;
  file.AssignFile(Path("full.txt"));
  file.Rewrite();
  // Only 12 bytes with the line end, so no write is due yet and the error can first appear in
  // CloseFile.
  file.WriteLn("short line");  // still buffered
  try {
    file.CloseFile();
    FAIL();
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.ErrorCode, 101);
    EXPECT_EQ(U8(e.Message()), "Zu wenig Speicherplatz");
  }
  // The failed close still closes the file.
  EXPECT_FALSE(file.IsOpen());
}

// ---- paths ----------------------------------------------------------------

TEST(Paths, AppDirPlusBackslashPath) {
  struct Case {
    const char* appDir;
    const char* relative;
    const char* real;
  };
  // Backslashes become slashes in both parts: the third case has one at the end of the folder
  // itself. Umlauts and ß in names stay as they are.
  for (const auto& [appDir, relative, real] :
       std::vector<Case>{{"/opt/Zymatron/", "Temperatur\\log.txt", "/opt/Zymatron/Temperatur/log.txt"},
                         {"/opt/Zymatron/", "Graphics\\Thermo21.jpg", "/opt/Zymatron/Graphics/Thermo21.jpg"},
                         {"/home/b/Brauen\\", "Setup\\Setup.txt", "/home/b/Brauen/Setup/Setup.txt"},
                         {"/opt/Zymatron/", "Rezepte\\Weißbier.rzt", "/opt/Zymatron/Rezepte/Weißbier.rzt"}})
    EXPECT_EQ(U8(RealPath(QString::fromUtf8(appDir), QString::fromUtf8(relative))), real);
}
