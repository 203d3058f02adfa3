#include "platform/folder_lock.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {
// Lock files this process holds: a base directory that is the program folder itself, under
// another name, is the same folder and no second program.
std::set<std::pair<dev_t, ino_t>>& HeldHere() {
  static std::set<std::pair<dev_t, ino_t>> held;
  return held;
}
}  // namespace

FolderLock::~FolderLock() { Release(); }

void FolderLock::Release() {
  if (fd_ < 0) return;
  HeldHere().erase(file_);
  ::close(std::exchange(fd_, -1));
}

FolderLock::Outcome FolderLock::Take(const QString& realPath) {
  const QByteArray name = QFile::encodeName(realPath);
  // Close-on-exec: a sensor script started by the program must not hold the lock beyond it.
  // Non-blocking, so that a pipe in its place cannot hold the start.
  constexpr int kFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  int fd = ::open(name.constData(), O_RDWR | O_CREAT | kFlags, 0644);
  if (fd < 0) fd = ::open(name.constData(), O_RDONLY | kFlags);
  if (fd < 0) return Outcome::Unavailable;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return Outcome::Unavailable;
  }
  const std::pair<dev_t, ino_t> file{st.st_dev, st.st_ino};
  if (HeldHere().contains(file)) {
    ::close(fd);
    if (file != file_) Release();  // the folder left is free for others again
    return Outcome::Taken;
  }
  int locked;
  while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (locked != 0) {
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return held ? Outcome::HeldByAnother : Outcome::Unavailable;
  }
  Release();
  fd_ = fd;
  file_ = file;
  HeldHere().insert(file);
  return Outcome::Taken;
}
