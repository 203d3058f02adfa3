#pragma once
// A text file in the manner of the old Pascal runtime: assign a name, open it
// for writing (Rewrite), appending (Append) or reading (Reset), read and write
// lines, close. Content is Windows-1252; lines are written with CR LF and read
// up to LF, with or without CR before it. Failures raise EInOutError with the
// Windows error codes the operator's messages are keyed by.

#include <QByteArray>
#include <QString>
#include <sys/types.h>

QByteArray ToCp1252(const QString& text);  // characters outside the codepage become '?'
bool FitsCp1252(QStringView text);         // every character has its byte in the codepage
QString FromCp1252(QByteArrayView bytes);

// Renames `from` to `to`, replacing a file of that name in one step; false on failure.
bool RenameReplacing(const QString& from, const QString& to);

// The system calls under every data file. Tests put a recording or failing one in place.
class FileSystem {
public:
  virtual ~FileSystem() = default;
  virtual int Open(const char* path, int flags, mode_t mode);
  virtual ssize_t Write(int fd, const void* data, size_t size);
  virtual int Sync(int fd);  // to the disk
  virtual int Close(int fd);
  virtual int Rename(const char* from, const char* to);
};
FileSystem& Files();
void SetFileSystem(FileSystem* files);  // nullptr: the real calls again

// Puts the folder entry of a file on the disk, so that a power cut cannot lose a file just
// created or renamed; failures are ignored.
void SyncFolderOf(const QString& realPath);

// Opens a data file so that it can never block: anything but a regular file (a named pipe,
// a device, a folder) is refused with EInOutError 5, other failures raise their own code.
int OpenDataFile(const QString& realPath, int flags);
// True when something other than a regular file sits at the path.
bool IsNonRegularFile(const QString& realPath);
// Copies a data file; a source or target that is no regular file is refused. False on failure.
bool CopyDataFile(const QString& from, const QString& to);

// Puts `bytes` in place of the file's content as TTextFile::RewriteReplacing does; a file that
// holds these bytes already is left alone, after the same check that it may be written.
void ReplaceFileBytes(const QString& realPath, const QByteArray& bytes);

// Keeps the first `keep` bytes of a data file and writes `bytes` after them, in place: the
// same file, so that a writer holding it open goes on reaching it.
void ReplaceFileEnd(const QString& realPath, qint64 keep, const QByteArray& bytes);

// The whole content of a file, as the old string list loads it; failures raise
// EInOutError with the same codes as opening a TTextFile for input.
QByteArray LoadFileBytes(const QString& realPath);

class TTextFile {
public:
  TTextFile() = default;
  ~TTextFile();  // an open file is flushed and closed, errors ignored
  TTextFile(const TTextFile&) = delete;
  TTextFile& operator=(const TTextFile&) = delete;

  void AssignFile(const QString& realPath);  // closes an open file quietly first
  const QString& FileName() const { return path_; }

  // Each closes the file first if it is open.
  void Rewrite();  // create or truncate, open for output
  void Append();   // open for output at the end; missing file -> 2
  void Reset();    // open for input; missing file -> 2, missing folder -> 3
  // Output goes to a hidden file beside the target, ".<name>.tmp"; CloseFile puts it in
  // place of the target only once it is written and on the disk, so that a failure or a
  // crash at any point leaves the old file or the new one, never a part. A target that
  // may not be written fails here, before anything changes. A link stays a link: the file
  // it points to is the one replaced, and keeps its mode bits and, where allowed, its group.
  void RewriteReplacing();

  QString ReadLn();      // behind the end: an empty line, no error
  QByteArray ReadAll();  // the bytes not read yet, undecoded
  bool Eof();
  void Write(const QString& text);
  void WriteLn(const QString& text = QString());
  void WriteRaw(const QByteArray& bytes);  // as they are, written at once

  // Writes what is still buffered and closes. The file is closed afterwards
  // even when that write fails (101 for a full disk). Closed file -> 103.
  void CloseFile();
  // Writes what is buffered and puts it on the disk; what a failing write could not take
  // stays buffered for the next write or the close.
  void Flush();
  bool IsOpen() const { return mode_ != Mode::Closed; }

private:
  enum class Mode { Closed, Input, Output };
  void Open(int flags, Mode mode);
  void RequireMode(Mode mode) const;
  void FlushBuffer();
  bool FillBuffer();
  void CloseQuietly() noexcept;
  void CommitReplacement();

  QString path_;
  Mode mode_ = Mode::Closed;
  int fd_ = -1;
  QByteArray buffer_;  // output waiting to be written, or input not yet consumed
  qsizetype readPos_ = 0;
  QString tempPath_;    // while a replacing output is open
  QString targetPath_;  // the file it replaces: the path, or where its links lead
};
