/*
 * Opens a serial terminal by port name, sets its line parameters and writes bytes within one
 * shared time limit. Connect starts the deadline, and SendString and CloseSocket both spend from
 * it, so the limit covers the whole sequence and not each call. Once a wait has run into it,
 * timedOut_ makes further sends fail at once and the close discard what is queued, until the next
 * Connect. Failures are left in lastError_ as errno values. Config and SendString need a
 * successful Connect before them.
 */
#include "platform/serial.h"

#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

std::optional<QString> SerialDeviceFor(const QString& portName) {
  // Never destroyed: the last write of the relays can come from an exit handler.
  static const QRegularExpression& com =
      *new QRegularExpression(QStringLiteral("^COM([1-9][0-9]{0,2})$"), QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = com.match(portName);
  if (m.hasMatch()) {
    const int n = m.captured(1).toInt();
    if (n > 256) return std::nullopt;
    // COM1 gives /dev/ttyUSB0 and COM256 gives /dev/ttyUSB255; COM0 and COM01 do not match the
    // pattern.
    return QStringLiteral("/dev/ttyUSB%1").arg(n - 1);
  }
  if (portName.startsWith(QLatin1String("/dev/"))) return portName;
  return std::nullopt;
}

// Meant for a path whose links are resolved, so that a link under /dev is judged by its target.
bool IsSerialTerminalPath(const QString& resolvedPath) {
  static const QRegularExpression& tty =
      *new QRegularExpression(QStringLiteral("^/dev/(tty(S|USB|ACM|AMA)[0-9]+|pts/[0-9]+)$"));
  return tty.match(resolvedPath).hasMatch();
}

void TBlockSerial::Connect(const QString& portName) {
  // Comes before the resets below, so that the former port drains against its own deadline and
  // keeps its own timeout state.
  CloseSocket();
  lastError_ = 0;
  timedOut_ = false;
  deadline_ = std::chrono::steady_clock::now() + timeLimit_;
  const std::optional<QString> device = SerialDeviceFor(portName);
  if (!device) {
    lastError_ = ENODEV;
    return;
  }
  char resolved[PATH_MAX];
  if (!::realpath(device->toLocal8Bit().constData(), resolved)) {
    lastError_ = errno;
    return;
  }
  if (!IsSerialTerminalPath(QString::fromLocal8Bit(resolved))) {
    lastError_ = ENODEV;
    return;
  }
  // Non-blocking: a port without carrier would block the open, a full one every write.
  const int fd = ::open(resolved, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    lastError_ = errno;
    return;
  }
  if (!::isatty(fd)) {
    lastError_ = ENOTTY;
    ::close(fd);
    return;
  }
  fd_ = fd;
}

int TBlockSerial::MillisecondsLeft() const {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
  // Never negative, since poll takes a negative timeout as waiting without end. Less than a whole
  // millisecond counts as 0.
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
}

void TBlockSerial::TimeOut() {
  timedOut_ = true;
  lastError_ = ETIMEDOUT;
}

void TBlockSerial::Config(int baudRate, int dataBits, char parity, int stopBits, bool softwareFlow, bool hardwareFlow) {
  if (fd_ < 0) {
    lastError_ = EBADF;
    return;
  }
  termios t{};
  if (::tcgetattr(fd_, &t) != 0) {
    lastError_ = errno;
    return;
  }
  ::cfmakeraw(&t);
  // glibc takes the rate as a number as well as a B constant.
  if (::cfsetspeed(&t, static_cast<speed_t>(baudRate)) != 0) {
    lastError_ = errno;
    return;
  }
  // The size bits form one field, so they are cleared before a new size is or-ed in; the other
  // flags could otherwise survive from earlier settings.
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  switch (dataBits) {
    case 5:
      t.c_cflag |= CS5;
      break;
    case 6:
      t.c_cflag |= CS6;
      break;
    case 7:
      t.c_cflag |= CS7;
      break;
    case 8:
      t.c_cflag |= CS8;
      break;
    default:
      // Nothing has reached the port yet, as only tcsetattr applies `t`; its settings stay as they
      // were.
      lastError_ = EINVAL;
      return;
  }
  if (parity == 'E' || parity == 'O') t.c_cflag |= PARENB;
  if (parity == 'O') t.c_cflag |= PARODD;
  if (stopBits == 2) t.c_cflag |= CSTOPB;
  if (hardwareFlow) t.c_cflag |= CRTSCTS;
  // CLOCAL ignores the modem control lines, so a missing carrier does not matter.
  t.c_cflag |= CLOCAL | CREAD;
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  if (softwareFlow) t.c_iflag |= IXON | IXOFF;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  lastError_ = ::tcsetattr(fd_, TCSANOW, &t) == 0 ? 0 : errno;
}

void TBlockSerial::SendString(const QByteArray& bytes) {
  if (fd_ < 0) {
    lastError_ = EBADF;
    return;
  }
  if (timedOut_) {
    lastError_ = ETIMEDOUT;
    return;
  }
  lastError_ = 0;
  qsizetype sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{fd_, POLLOUT, 0};
      const int left = MillisecondsLeft();
      // The time left was rounded down, so a poll that ran out is checked against the clock again;
      // if time remains, the write is tried once more.
      if (left == 0 || (::poll(&p, 1, left) == 0 && MillisecondsLeft() == 0)) {
        TimeOut();
        return;
      }
      continue;
    }
    if (n <= 0) {
      lastError_ = n < 0 ? errno : EIO;
      return;
    }
    // A write may take only part: after 3 of 8 bytes the next round offers the remaining 5.
    sent += n;
  }
}

void TBlockSerial::CloseSocket() {
  if (fd_ < 0) return;
  // The drain as tcdrain does it, but within the update's time limit.
  while (!timedOut_) {
    int queued = 0;
    // A port that cannot report its queue ends the wait, and the close follows without a flush.
    if (::ioctl(fd_, TIOCOUTQ, &queued) != 0 || queued <= 0) break;
    if (MillisecondsLeft() == 0) {
      TimeOut();
      break;
    }
    ::poll(nullptr, 0, 2);
  }
  // Left in the queue, the bytes would hold the close itself for up to half a minute.
  if (timedOut_) ::tcflush(fd_, TCOFLUSH);
  ::close(fd_);
  fd_ = -1;
}
