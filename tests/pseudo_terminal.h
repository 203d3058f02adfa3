#pragma once
// A pseudo-terminal standing in for a board's serial port: the program opens the slave side
// by its path, the test reads what arrived on the master side.
#include <QByteArray>
#include <QString>
#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

class PseudoTerminal {
public:
  PseudoTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    path_ = QString::fromLocal8Bit(::ptsname(master_));
    // Held open, so that the program closing its side does not hang the line up.
    slave_ = ::open(path_.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  }
  ~PseudoTerminal() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool ok() const { return slave_ >= 0; }
  const QString& path() const { return path_; }
  int slave() const { return slave_; }

  // Everything that has arrived. The kernel hands written bytes over to the master side on
  // its own schedule, so this waits until `expected` bytes are there, or a second passed.
  QByteArray Read(qsizetype expected) {
    QByteArray got;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    for (;;) {
      pollfd p{master_, POLLIN, 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      const int wait = got.size() >= expected ? 0 : static_cast<int>(std::max<long long>(0, left.count()));
      if (::poll(&p, 1, wait) <= 0) break;
      char buffer[256];
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, n);
    }
    return got;
  }

  // A board or adapter that stops taking bytes: output on the line is held, so writes find
  // no room, whatever the line settings.
  void StopReading() { ::tcflow(slave_, TCOOFF); }
  void ReadAgain() { ::tcflow(slave_, TCOON); }

private:
  int master_ = -1;
  int slave_ = -1;
  QString path_;
};
