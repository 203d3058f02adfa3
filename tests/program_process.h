#pragma once
// The built program run as a real process: it runs in real time, so tests poll its files
// with a bounded wait and end it by a signal.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <chrono>
#include <csignal>
#include <functional>

// Until `done` holds, the program ends or the limit passes.
inline bool WaitFor(QProcess& program, const std::function<bool()>& done) {
  const QDeadlineTimer deadline(std::chrono::seconds(30));
  while (!done()) {
    if (deadline.hasExpired() || program.state() == QProcess::NotRunning) return false;
    program.waitForFinished(50);  // returns at once should the program end
  }
  return true;
}

// Only to the program itself: a process that has ended has id 0, and kill(0) would signal
// the whole process group, the test runner included.
inline void Signal(QProcess& program, int signal) {
  const auto pid = static_cast<pid_t>(program.processId());
  ASSERT_GT(pid, 0) << "the program has already ended";
  ::kill(pid, signal);
}
