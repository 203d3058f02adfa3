/*
 * Answers questions about paths and reads byte ranges from a data file through one QFile, whose
 * descriptor comes from OpenDataFile; a failure on that QFile in the constructor or in ReadAt goes
 * through Fail.
 */
#include "platform/file_utils.h"

#include <QFile>
#include <QFileInfo>
#include <fcntl.h>

#include "platform/errors.h"
#include "platform/textfile.h"

bool PathExists(const QString& realPath) { return QFileInfo::exists(realPath); }

bool FileExists(const QString& realPath) { return QFileInfo(realPath).isFile(); }

bool DirectoryExists(const QString& realPath) { return QFileInfo(realPath).isDir(); }

bool DeleteFile(const QString& realPath) { return QFile::remove(realPath); }

namespace {

// A read that fails after the open is as good as no access.
[[noreturn]] void Fail() { throw EInOutError(5); }

}  // namespace

struct TReadFileStream::Impl {
  QFile file;
};

TReadFileStream::TReadFileStream(const QString& realPath) : impl_(std::make_unique<Impl>()) {
  // With AutoCloseHandle the QFile owns the descriptor, so destroying Impl closes it.
  if (!impl_->file.open(OpenDataFile(realPath, O_RDONLY), QIODevice::ReadOnly | QIODevice::Unbuffered,
                        QFileDevice::AutoCloseHandle))
    Fail();
}

TReadFileStream::~TReadFileStream() = default;

qint64 TReadFileStream::Size() const { return impl_->file.size(); }

QByteArray TReadFileStream::ReadAt(qint64 from, qint64 count) {
  if (!impl_->file.seek(from)) Fail();
  QByteArray piece = impl_->file.read(count);
  // A short read counts as failure: 10 bytes asked at offset 95 of a 100-byte file give 5 and
  // throw.
  if (piece.size() != count) Fail();
  return piece;
}
