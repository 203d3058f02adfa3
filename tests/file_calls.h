#pragma once
// Stands in for the system calls under the text files while it lives: records every call by
// file name and makes chosen calls on chosen files fail, as a full disk or a failing rename do.
#include <cerrno>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/textfile.h"

class FileCallRecorder : public FileSystem {
public:
  FileCallRecorder() { SetFileSystem(this); }
  ~FileCallRecorder() override { SetFileSystem(nullptr); }
  FileCallRecorder(const FileCallRecorder&) = delete;
  FileCallRecorder& operator=(const FileCallRecorder&) = delete;

  int Open(const char* path, int flags, mode_t mode) override;
  ssize_t Write(int fd, const void* data, size_t size) override;
  int Sync(int fd) override;
  int Close(int fd) override;
  int Rename(const char* from, const char* to) override;

  // Calls on the files `watched` accepts, as "open .Setup.txt.tmp", "write .Setup.txt.tmp",
  // "sync .Setup.txt.tmp", "close .Setup.txt.tmp", "rename .Setup.txt.tmp Setup.txt" or
  // "sync Setup/" (a folder); consecutive writes to one file are recorded once.
  std::vector<std::string> calls;
  std::function<bool(const std::string& name)> watched = [](const std::string&) { return true; };
  int failWrite = 0;        // the n-th write to a watched file fails (1 = the first), 0 = none
  bool failWrites = false;  // every write to a watched file fails
  bool failOpen = false;    // opening a watched file fails
  bool failSync = false, failClose = false, failRename = false;
  int error = ENOSPC;  // errno of a failing call
  int writes = 0;      // writes to watched files so far

private:
  void Record(const std::string& call);
  std::string NameOfDescriptor(int fd);
  std::map<int, std::string> names_;  // open descriptor -> file name
};
