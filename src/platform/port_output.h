#pragma once
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

// Writes one byte to an I/O port address, the parallel port's data register; true when the
// byte reached a port.
class PortOutput {
public:
  virtual ~PortOutput() = default;
  virtual bool Out32(uint16_t port, uint8_t value) = 0;
};

// The kernel's parallel-port device whose port has `port` as its base address: the first
// number of `procRoot`/parportN/base-addr (base and ECP base, tab-separated) names it, and
// the device is `devRoot`/parportN. The folder "default" describes no port.
std::optional<QString> ParportDeviceFor(uint16_t port,
                                        const QString& procRoot = QStringLiteral("/proc/sys/dev/parport"),
                                        const QString& devRoot = QStringLiteral("/dev"));

// Runs `call` with a limit on its real time: a system call that blocks in it longer is
// interrupted (it fails with EINTR). The interruption is SIGALRM; while an alarm of the end's
// grace time is set, that one bounds the call and is left as it is.
bool WithTimeLimit(std::chrono::milliseconds limit, const std::function<bool()>& call);

// What the port writer asks of the system: the ppdev device calls and, where no device
// serves the port, the raw I/O port write.
class ParallelPortDriver {
public:
  virtual ~ParallelPortDriver() = default;
  virtual int Open(const QString& device) = 0;  // a descriptor, or -1
  virtual bool Claim(int fd) = 0;
  virtual bool Release(int fd) = 0;
  virtual bool WriteData(int fd, uint8_t value) = 0;
  virtual void Close(int fd) = 0;
  virtual bool RawOut(uint16_t port, uint8_t value) = 0;  // ioperm + outb
};

// open, ioctl (PPCLAIM, PPRELEASE, PPWDATA), and ioperm + outb on x86. The claim waits for a
// port another driver holds (a printer driver, say) at most a second.
class SystemParallelPortDriver : public ParallelPortDriver {
public:
  int Open(const QString& device) override;
  bool Claim(int fd) override;
  bool Release(int fd) override;
  bool WriteData(int fd, uint8_t value) override;
  void Close(int fd) override;
  bool RawOut(uint16_t port, uint8_t value) override;
};

// Through the kernel's parallel-port driver, which a member of the group "lp" may use; the
// port is claimed at its first write and held until another port is selected. The raw port
// write, which needs root, is the fallback.
class SystemPortOutput : public PortOutput {
public:
  explicit SystemPortOutput(ParallelPortDriver& driver, QString procRoot = QStringLiteral("/proc/sys/dev/parport"),
                            QString devRoot = QStringLiteral("/dev"));
  ~SystemPortOutput() override;
  SystemPortOutput(const SystemPortOutput&) = delete;
  SystemPortOutput& operator=(const SystemPortOutput&) = delete;
  bool Out32(uint16_t port, uint8_t value) override;

private:
  void Let();
  ParallelPortDriver& driver_;
  QString procRoot_, devRoot_;
  int fd_ = -1;
  uint16_t claimed_ = 0;
};
