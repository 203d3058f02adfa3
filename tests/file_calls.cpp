/*
 * Passes file calls on to FileSystem, logging those on watched names and failing chosen ones with
 * errno set from error. Open ties a descriptor to its short name, Write and Sync look that name
 * up, and Close forgets it.
 */
#include "file_calls.h"

#include <unistd.h>

namespace {
// A trailing slash survives, so "/a/Setup/" gives "Setup/" and a folder stays distinct from a
// file.
std::string NameOf(const std::string& path) {
  std::string p = path;
  const bool folder = p.size() > 1 && p.back() == '/';
  if (folder) p.pop_back();
  const auto slash = p.rfind('/');
  return (slash == std::string::npos ? p : p.substr(slash + 1)) + (folder ? "/" : "");
}
}  // namespace

// A file opened before the recorder came in place is known by its descriptor's link.
std::string FileCallRecorder::NameOfDescriptor(int fd) {
  if (auto it = names_.find(fd); it != names_.end()) return it->second;
  char target[4096];
  const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
  // readlink adds no terminating zero, so n sets the length; a failed lookup gives an empty name.
  return n > 0 ? NameOf(std::string(target, size_t(n))) : std::string();
}

void FileCallRecorder::Record(const std::string& call) {
  if (!calls.empty() && calls.back() == call && call.rfind("write ", 0) == 0) return;
  calls.push_back(call);
}

int FileCallRecorder::Open(const char* path, int flags, mode_t mode) {
  const std::string name = NameOf(path);
  if (failOpen && watched(name)) {
    Record("open " + name);
    errno = error;
    return -1;
  }
  const int fd = FileSystem::Open(path, flags, mode);
  if (fd >= 0) names_[fd] = name;
  if (watched(name)) Record("open " + name);
  return fd;
}

ssize_t FileCallRecorder::Write(int fd, const void* data, size_t size) {
  const std::string name = NameOfDescriptor(fd);
  if (watched(name)) {
    Record("write " + name);
    ++writes;
    // The count is raised first, so 1 hits the first write and 0 matches none.
    if (failWrites || writes == failWrite) {
      errno = error;
      return -1;
    }
  }
  return FileSystem::Write(fd, data, size);
}

int FileCallRecorder::Sync(int fd) {
  const std::string name = NameOfDescriptor(fd);
  if (watched(name)) {
    Record("sync " + name);
    if (failSync) {
      errno = error;
      return -1;
    }
  }
  return FileSystem::Sync(fd);
}

int FileCallRecorder::Close(int fd) {
  // Looked up before the close, which takes the descriptor's link away.
  const std::string name = NameOfDescriptor(fd);
  names_.erase(fd);
  // Really closed even when failClose reports an error, so the descriptor does not leak.
  const int result = FileSystem::Close(fd);
  if (watched(name)) {
    Record("close " + name);
    if (failClose) {
      errno = error;
      return -1;
    }
  }
  return result;
}

int FileCallRecorder::Rename(const char* from, const char* to) {
  const std::string a = NameOf(from), b = NameOf(to);
  if (watched(a) || watched(b)) {
    Record("rename " + a + " " + b);
    // A failure here returns before the real rename, leaving both files as they were.
    if (failRename) {
      errno = error;
      return -1;
    }
  }
  return FileSystem::Rename(from, to);
}
