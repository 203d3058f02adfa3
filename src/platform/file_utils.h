#pragma once
// Questions and changes about files by name, in the manner of the old runtime's file
// helpers, so that handlers need not reach for Qt's file classes.

#include <QByteArray>
#include <QString>
#include <memory>

// Something sits at the path, of whatever kind: a file, a folder, a pipe (a link: its target).
bool PathExists(const QString& realPath);
// A regular file sits at the path (or a link to one); a folder or a pipe is none.
bool FileExists(const QString& realPath);
// A folder sits at the path (or a link to one).
bool DirectoryExists(const QString& realPath);
// Removes the file; false when there was none or it could not be removed.
bool DeleteFile(const QString& realPath);

// A data file opened for reading at any place, as the old file stream: opened as OpenDataFile
// does (never blocking on a pipe); any later failure to read is EInOutError 5.
class TReadFileStream {
public:
  explicit TReadFileStream(const QString& realPath);
  ~TReadFileStream();
  TReadFileStream(const TReadFileStream&) = delete;
  TReadFileStream& operator=(const TReadFileStream&) = delete;

  qint64 Size() const;
  // Exactly `count` bytes from offset `from`.
  QByteArray ReadAt(qint64 from, qint64 count);

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
