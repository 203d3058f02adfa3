#include "platform/textfile.h"

#include "platform/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Like the old runtime's text buffer: output reaches the file every 128 bytes,
// so a file kept open for a long run can be copied with most of its lines.
constexpr qsizetype kBufferSize = 128;
constexpr qsizetype kReadChunk = 4096;

const char* const kCodepage = "windows-1252";

// errno to the Windows code of the same failure.
int IoCode(int err, const QString& path) {
  switch (err) {
    case ENOENT: {
      // A missing folder is "path not found" on Windows, a missing file "file not found".
      if (path.isEmpty()) return 2;
      return QFileInfo(QFileInfo(path).absolutePath()).isDir() ? 2 : 3;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ENXIO:  // a named pipe nobody reads, a device without its driver
    case ETXTBSY:
      return 5;
    case ENOSPC:
    case EFBIG:  // the size the system allows a file is as full as the disk
    case EDQUOT:
      return 101;
    default:
      return err;
  }
}

FileSystem realFiles;
FileSystem* activeFiles = &realFiles;

QString HiddenTempOf(const QString& path) {
  const QFileInfo info(path);
  const QString dir = path.left(path.size() - info.fileName().size());
  return dir + u'.' + info.fileName() + QStringLiteral(".tmp");
}

// The file a name stands for: links followed to their end, to a target that does not exist
// yet as well, so that a save replaces the target and the link stays a link. A loop of links
// is left to the open, which refuses it.
QString LinkTarget(const QString& path) {
  QByteArray name = QFile::encodeName(path);
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    char target[4096];
    const ssize_t n = ::readlink(name.constData(), target, sizeof target);
    if (n <= 0 || n == ssize_t(sizeof target)) break;
    QByteArray next(target, n);
    if (!next.startsWith('/')) next.prepend(name.left(name.lastIndexOf('/') + 1));
    name = next;
  }
  return QFile::decodeName(name);
}

// What a cut-off save left: beside the target, or beside the link when it was saved as a file.
void RemoveLeftovers(const QString& path, const QString& target) {
  ::unlink(QFile::encodeName(HiddenTempOf(target)).constData());
  if (target != path) ::unlink(QFile::encodeName(HiddenTempOf(path)).constData());
}

// The new file takes over the old one's mode bits and, where this process may set them, its
// owner and group: a file shared with another user stays writable for that user.
void KeepAccessOf(const QString& target, int fd) {
  struct stat st {};
  if (::stat(QFile::encodeName(target).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  // Only root may hand the file to another owner; anybody may give it one of their own groups.
  // Where neither is allowed it keeps the group any new file of this user gets.
  [[maybe_unused]] const bool kept = ::fchown(fd, st.st_uid, st.st_gid) == 0 || ::fchown(fd, uid_t(-1), st.st_gid) == 0;
  ::fchmod(fd, st.st_mode & 07777);
}

QString FolderOf(const QString& path) {
  const QString dir = path.left(path.size() - QFileInfo(path).fileName().size());
  return dir.isEmpty() ? QStringLiteral(".") : dir;
}

// The target is only checked, never changed: a read-only file or anything that is no regular
// file is refused as the plain rewrite would refuse it.
void CheckReplaceable(const QString& path) {
  try {
    Files().Close(OpenDataFile(path, O_WRONLY));
  } catch (const EInOutError& e) {
    if (e.ErrorCode != 2 && e.ErrorCode != 3) throw;  // missing: the folder is checked when written
  }
}

}  // namespace

int FileSystem::Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t FileSystem::Write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int FileSystem::Sync(int fd) { return ::fsync(fd); }
int FileSystem::Close(int fd) { return ::close(fd); }
int FileSystem::Rename(const char* from, const char* to) { return ::rename(from, to); }

FileSystem& Files() { return *activeFiles; }
void SetFileSystem(FileSystem* files) { activeFiles = files ? files : &realFiles; }

void SyncFolderOf(const QString& realPath) {
  const int fd = Files().Open(QFile::encodeName(FolderOf(realPath)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return;
  Files().Sync(fd);
  Files().Close(fd);
}

int OpenDataFile(const QString& realPath, int flags) {
  const QByteArray name = QFile::encodeName(realPath);
  // Non-blocking only for the open itself: a named pipe would otherwise wait for its other end.
  const int fd = Files().Open(name.constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) throw EInOutError(IoCode(errno, realPath));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    Files().Close(fd);
    throw EInOutError(5);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool IsNonRegularFile(const QString& realPath) {
  struct stat st {};
  return ::stat(QFile::encodeName(realPath).constData(), &st) == 0 && !S_ISREG(st.st_mode);
}

bool CopyDataFile(const QString& from, const QString& to) {
  try {
    const QByteArray bytes = LoadFileBytes(from);
    TTextFile target;
    target.AssignFile(to);
    target.Rewrite();
    target.WriteRaw(bytes);
    target.CloseFile();
    return true;
  } catch (const Exception&) {
    return false;
  }
}

void ReplaceFileBytes(const QString& realPath, const QByteArray& bytes) {
  TTextFile file;
  file.AssignFile(realPath);
  bool same = false;
  try {
    same = LoadFileBytes(realPath) == bytes;
  } catch (const EInOutError&) {
  }
  if (same) {
    CheckReplaceable(realPath);
    RemoveLeftovers(realPath, LinkTarget(realPath));
    return;
  }
  file.RewriteReplacing();
  for (qsizetype at = 0; at < bytes.size(); at += kBufferSize) file.WriteRaw(bytes.mid(at, kBufferSize));
  file.CloseFile();
}

void ReplaceFileEnd(const QString& realPath, qint64 keep, const QByteArray& bytes) {
  const int fd = OpenDataFile(realPath, O_WRONLY);
  int err = ::ftruncate(fd, keep) == 0 && ::lseek(fd, keep, SEEK_SET) == keep ? 0 : errno;
  for (qsizetype done = 0; err == 0 && done < bytes.size();) {
    const ssize_t n = Files().Write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (n < 0 && errno != EINTR) err = errno;
    if (n > 0) done += n;
  }
  if (Files().Close(fd) != 0 && err == 0) err = errno;
  if (err != 0) throw EInOutError(IoCode(err, realPath));
}

bool FitsCp1252(QStringView text) {
  QStringEncoder encoder(kCodepage);
  [[maybe_unused]] const QByteArray bytes = encoder.encode(text);
  return !encoder.hasError();
}

QByteArray ToCp1252(const QString& text) {
  QStringEncoder encoder(kCodepage);
  QByteArray bytes = encoder.encode(text);
  if (!encoder.hasError()) return bytes;
  // Rare path: find the characters the codepage lacks one by one.
  bytes.clear();
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qsizetype len = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
    QStringEncoder single(kCodepage);
    const QByteArray one = single.encode(QStringView(text).mid(i, len));
    bytes += single.hasError() ? QByteArray("?") : one;
    i += len - 1;
  }
  return bytes;
}

QString FromCp1252(QByteArrayView bytes) {
  QStringDecoder decoder(kCodepage);
  return decoder.decode(bytes);
}

bool RenameReplacing(const QString& from, const QString& to) {
#ifdef _WIN32
  return MoveFileExW(reinterpret_cast<const wchar_t*>(from.utf16()), reinterpret_cast<const wchar_t*>(to.utf16()),
                     MOVEFILE_REPLACE_EXISTING) != 0;
#else
  return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}

QByteArray LoadFileBytes(const QString& realPath) {
  TTextFile file;
  file.AssignFile(realPath);
  file.Reset();
  return file.ReadAll();
}

TTextFile::~TTextFile() { CloseQuietly(); }

void TTextFile::AssignFile(const QString& realPath) {
  CloseQuietly();
  path_ = realPath;
}

void TTextFile::Rewrite() { Open(O_WRONLY | O_CREAT | O_TRUNC, Mode::Output); }

void TTextFile::RewriteReplacing() {
  if (IsOpen()) CloseFile();
  CheckReplaceable(path_);
  const QString target = LinkTarget(path_);
  RemoveLeftovers(path_, target);
  const QString temp = HiddenTempOf(target);
  const int fd = OpenDataFile(temp, O_WRONLY | O_CREAT | O_TRUNC);
  KeepAccessOf(target, fd);
  fd_ = fd;
  mode_ = Mode::Output;
  buffer_.clear();
  readPos_ = 0;
  tempPath_ = temp;
  targetPath_ = target;
}

void TTextFile::Append() { Open(O_WRONLY | O_APPEND, Mode::Output); }
void TTextFile::Reset() { Open(O_RDONLY, Mode::Input); }

void TTextFile::Open(int flags, Mode mode) {
  if (IsOpen()) CloseFile();
  const int fd = OpenDataFile(path_, flags);
  fd_ = fd;
  mode_ = mode;
  buffer_.clear();
  readPos_ = 0;
}

void TTextFile::RequireMode(Mode mode) const {
  if (mode_ == Mode::Closed) throw EInOutError(103);
  if (mode_ != mode) throw EInOutError(mode == Mode::Input ? 104 : 105);
}

bool TTextFile::FillBuffer() {
  buffer_.remove(0, readPos_);
  readPos_ = 0;
  char chunk[kReadChunk];
  ssize_t got;
  do {
    got = ::read(fd_, chunk, sizeof chunk);
  } while (got < 0 && errno == EINTR);
  if (got < 0) throw EInOutError(IoCode(errno, path_));
  buffer_.append(chunk, got);
  return got > 0;
}

QByteArray TTextFile::ReadAll() {
  RequireMode(Mode::Input);
  // Straight into the buffer, the first read as large as the file: a long log is read at
  // once, not a page at a time through copies.
  buffer_.remove(0, readPos_);
  readPos_ = 0;
  struct stat st;
  qsizetype want = kReadChunk;
  if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) want = std::max<qsizetype>(want, qsizetype(st.st_size));
  for (;;) {
    const qsizetype at = buffer_.size();
    buffer_.resize(at + want);
    ssize_t got;
    do {
      got = ::read(fd_, buffer_.data() + at, size_t(want));
    } while (got < 0 && errno == EINTR);
    buffer_.resize(at + std::max<ssize_t>(got, 0));
    if (got < 0) throw EInOutError(IoCode(errno, path_));
    if (got == 0) break;
    want = kReadChunk;  // what a file still being written has grown by
  }
  QByteArray rest = buffer_.mid(readPos_);
  readPos_ = buffer_.size();
  return rest;
}

bool TTextFile::Eof() {
  RequireMode(Mode::Input);
  return readPos_ >= buffer_.size() && !FillBuffer();
}

QString TTextFile::ReadLn() {
  RequireMode(Mode::Input);
  qsizetype lf;
  while ((lf = buffer_.indexOf('\n', readPos_)) < 0)
    if (!FillBuffer()) break;
  const qsizetype end = lf < 0 ? buffer_.size() : lf;
  QByteArray line = buffer_.mid(readPos_, end - readPos_);
  readPos_ = lf < 0 ? buffer_.size() : lf + 1;
  if (lf >= 0 && line.endsWith('\r')) line.chop(1);
  return FromCp1252(line);
}

void TTextFile::Write(const QString& text) {
  RequireMode(Mode::Output);
  buffer_ += ToCp1252(text);
  if (buffer_.size() >= kBufferSize) FlushBuffer();
}

void TTextFile::WriteLn(const QString& text) { Write(text + QStringLiteral("\r\n")); }

void TTextFile::WriteRaw(const QByteArray& bytes) {
  RequireMode(Mode::Output);
  buffer_ += bytes;
  FlushBuffer();
}

void TTextFile::Flush() {
  RequireMode(Mode::Output);
  FlushBuffer();
  if (Files().Sync(fd_) != 0) throw EInOutError(IoCode(errno, path_));
}

// What a failing write could not take stays buffered, so that a full disk that frees up again
// loses nothing of a file kept open: the next write or the close tries it again.
void TTextFile::FlushBuffer() {
  qsizetype done = 0;
  while (done < buffer_.size()) {
    const ssize_t n = Files().Write(fd_, buffer_.constData() + done, buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      buffer_.remove(0, done);
      throw EInOutError(IoCode(err, path_));
    }
    done += n;
  }
  buffer_.clear();
}

void TTextFile::CloseFile() {
  if (mode_ == Mode::Closed) throw EInOutError(103);
  if (!tempPath_.isEmpty()) return CommitReplacement();
  int code = 0;
  if (mode_ == Mode::Output) {
    try {
      FlushBuffer();
    } catch (const EInOutError& e) {
      code = e.ErrorCode;
    }
  }
  if (Files().Close(fd_) != 0 && code == 0) code = IoCode(errno, path_);
  fd_ = -1;
  mode_ = Mode::Closed;
  buffer_.clear();
  readPos_ = 0;
  if (code != 0) throw EInOutError(code);
}

// Write, on the disk, close, rename, folder on the disk: at no point can a power cut leave
// the target cut short. Any failure before the rename drops the new file.
void TTextFile::CommitReplacement() {
  const QString temp = std::exchange(tempPath_, QString());
  int code = 0;
  try {
    FlushBuffer();
  } catch (const EInOutError& e) {
    code = e.ErrorCode;
  }
  if (code == 0 && Files().Sync(fd_) != 0) code = IoCode(errno, path_);
  if (Files().Close(fd_) != 0 && code == 0) code = IoCode(errno, path_);
  fd_ = -1;
  mode_ = Mode::Closed;
  buffer_.clear();
  readPos_ = 0;
  const QString target = std::exchange(targetPath_, QString());
  const QByteArray tempName = QFile::encodeName(temp);
  if (code == 0 && Files().Rename(tempName.constData(), QFile::encodeName(target).constData()) != 0)
    code = IoCode(errno, path_);
  if (code != 0) {
    ::unlink(tempName.constData());
    throw EInOutError(code);
  }
  SyncFolderOf(target);  // a rename is only as lasting as the folder entry that holds it
}

void TTextFile::CloseQuietly() noexcept {
  if (!IsOpen()) return;
  if (!tempPath_.isEmpty()) {  // an output that was never finished: the target stays
    const QByteArray tempName = QFile::encodeName(std::exchange(tempPath_, QString()));
    targetPath_.clear();
    Files().Close(fd_);
    ::unlink(tempName.constData());
    fd_ = -1;
    mode_ = Mode::Closed;
    buffer_.clear();
    return;
  }
  try {
    CloseFile();
  } catch (...) {
  }
}
