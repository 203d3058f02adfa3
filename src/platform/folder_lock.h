#pragma once
// One running program per folder: an exclusive lock on a file in it, held for as long as the
// lock lives. The kernel drops it when the process ends, however it ends, so a lock left by a
// killed program never stands in the way.
#include <QString>
#include <sys/types.h>
#include <utility>

class FolderLock {
public:
  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  enum class Outcome { Taken, HeldByAnother, Unavailable };
  // Locks the file at `realPath`, created empty if missing and never written. Unavailable: no
  // lock file can be had there (a folder that is read-only or missing, something not a regular
  // file in its place); that is no reason to refuse a start. A file this process holds
  // already counts as taken.
  Outcome Take(const QString& realPath);

private:
  void Release();
  int fd_ = -1;
  std::pair<dev_t, ino_t> file_{};
};
