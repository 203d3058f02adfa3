/*
 * Puts a byte on a parallel port, by preference through the kernel's ppdev device and otherwise by
 * a direct port write. Out32 finds the device under procRoot, opens and claims it, and keeps
 * descriptor and port number for later writes. A failed write or another port number gives the
 * claim up through Let, after which the device is looked up anew. Claiming can block, so it runs
 * under WithTimeLimit, which borrows the process-wide real-time timer and the SIGALRM handler.
 */
#include "platform/port_output.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <csignal>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/time.h>
#include <unistd.h>

#include <linux/ppdev.h>

#if defined(__linux__) && (defined(__x86_64__) || defined(__i386__))
#include <sys/io.h>
#define ZYMATRON_HAVE_PORT_IO 1
#endif

std::optional<QString> ParportDeviceFor(uint16_t port, const QString& procRoot, const QString& devRoot) {
  // Never destroyed: the last write of the relays can come from an exit handler.
  static const QRegularExpression& name = *new QRegularExpression(QStringLiteral("^parport[0-9]+$"));
  const QStringList folders = QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& folder : folders) {
    if (!name.match(folder).hasMatch()) continue;
    QFile file(procRoot + u'/' + folder + QStringLiteral("/base-addr"));
    if (!file.open(QIODevice::ReadOnly)) continue;
    // A content of "888\t1912" becomes "888 1912" and then two entries; the first matches port
    // 0x378. An empty file leaves `ok` false and the folder is passed over.
    const QList<QByteArray> numbers = file.readAll().simplified().split(' ');
    bool ok = false;
    const uint base = numbers.value(0).toUInt(&ok);
    if (ok && base == port) return devRoot + u'/' + folder;
  }
  return std::nullopt;
}

int SystemParallelPortDriver::Open(const QString& device) {
  return ::open(QFile::encodeName(device).constData(), O_RDWR | O_CLOEXEC);
}
bool WithTimeLimit(std::chrono::milliseconds limit, const std::function<bool()>& call) {
  itimerval set{};
  ::getitimer(ITIMER_REAL, &set);
  if (set.it_value.tv_sec != 0 || set.it_value.tv_usec != 0) return call();
  struct sigaction interrupt {
  }, former{};
  // Empty but needed: SIGALRM's default action would end the program, and an ignored signal would
  // not interrupt the call.
  interrupt.sa_handler = [](int) {};
  sigemptyset(&interrupt.sa_mask);
  interrupt.sa_flags = 0;  // no restart: the blocked call returns
  ::sigaction(SIGALRM, &interrupt, &former);
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(limit).count();
  // The microsecond field must stay below a million, so 1500 ms is split into 1 s and 500000 µs.
  // The zero interval makes the timer fire once only.
  itimerval timer{{0, 0}, {static_cast<time_t>(us / 1000000), static_cast<suseconds_t>(us % 1000000)}};
  ::setitimer(ITIMER_REAL, &timer, nullptr);
  const bool result = call();
  // Disarmed before the former handler returns, or a late alarm would reach that one.
  timer = {};
  ::setitimer(ITIMER_REAL, &timer, nullptr);
  ::sigaction(SIGALRM, &former, nullptr);
  return result;
}

bool SystemParallelPortDriver::Claim(int fd) {
  return WithTimeLimit(std::chrono::seconds(1), [fd] { return ::ioctl(fd, PPCLAIM) == 0; });
}
bool SystemParallelPortDriver::Release(int fd) { return ::ioctl(fd, PPRELEASE) == 0; }
bool SystemParallelPortDriver::WriteData(int fd, uint8_t value) {
  unsigned char data = value;
  return ::ioctl(fd, PPWDATA, &data) == 0;
}
void SystemParallelPortDriver::Close(int fd) { ::close(fd); }

bool SystemParallelPortDriver::RawOut([[maybe_unused]] uint16_t port, [[maybe_unused]] uint8_t value) {
#ifdef ZYMATRON_HAVE_PORT_IO
  // An outb without the right would kill the program with the heater's last state on the port.
  if (ioperm(port, 1, 1) != 0) return false;
  outb(value, port);
  return true;
#else
  return false;
#endif
}

SystemPortOutput::SystemPortOutput(ParallelPortDriver& driver, QString procRoot, QString devRoot)
    : driver_(driver), procRoot_(std::move(procRoot)), devRoot_(std::move(devRoot)) {}

SystemPortOutput::~SystemPortOutput() { Let(); }

void SystemPortOutput::Let() {
  if (fd_ < 0) return;
  driver_.Release(fd_);
  driver_.Close(fd_);
  fd_ = -1;
}

bool SystemPortOutput::Out32(uint16_t port, uint8_t value) {
  if (fd_ >= 0 && claimed_ != port) Let();
  if (fd_ < 0) {
    if (const std::optional<QString> device = ParportDeviceFor(port, procRoot_, devRoot_)) {
      const int fd = driver_.Open(*device);
      if (fd >= 0 && driver_.Claim(fd)) {
        fd_ = fd;
        claimed_ = port;
      } else if (fd >= 0) {
        // An unclaimed descriptor is not kept: fd_ stays -1, this byte goes to RawOut, and the
        // next call tries the device again.
        driver_.Close(fd);
      }
    }
  }
  if (fd_ >= 0) {
    if (driver_.WriteData(fd_, value)) return true;
    Let();  // claimed anew at the next write
  }
  return driver_.RawOut(port, value);
}
