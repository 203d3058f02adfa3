#pragma once
// A serial port driven as the KMTronic board's writer expects: connect by name, configure,
// send, close, and a last-error code (0 = no error) instead of exceptions.
#include <QByteArray>
#include <QString>
#include <chrono>
#include <optional>

class SerialPort {
public:
  virtual ~SerialPort() = default;
  virtual void Connect(const QString& portName) = 0;
  // parity 'N', 'E' or 'O'; stopBits 0 = one, 2 = two.
  virtual void Config(int baudRate, int dataBits, char parity, int stopBits, bool softwareFlow, bool hardwareFlow) = 0;
  virtual void SendString(const QByteArray& bytes) = 0;
  virtual void CloseSocket() = 0;
  virtual int LastError() const = 0;
};

// The device a port name stands for, before links are resolved: "COMn" (any letter case,
// n from 1 to 256) is the n-th USB serial adapter, /dev/ttyUSB(n-1); a path under /dev/ is
// taken as it is. Anything else names no port, so that no file can be opened through the
// setup's port name.
std::optional<QString> SerialDeviceFor(const QString& portName);

// Only serial and pseudo terminals may be opened: /dev/ttyS*, ttyUSB*, ttyACM*, ttyAMA* and
// /dev/pts/*, given as the resolved path.
bool IsSerialTerminalPath(const QString& resolvedPath);

// termios in raw mode. The last error is the system's error code. An update, from Connect to
// CloseSocket, ends within its time limit: a device that stops taking bytes (an adapter whose
// buffer is full, a board that hangs) gives ETIMEDOUT, the rest of the update is dropped and
// what waits in the output queue is discarded, so that the close does not wait for it either.
class TBlockSerial : public SerialPort {
public:
  explicit TBlockSerial(std::chrono::milliseconds timeLimit = std::chrono::milliseconds(1000))
      : timeLimit_(timeLimit) {}
  TBlockSerial(const TBlockSerial&) = delete;
  TBlockSerial& operator=(const TBlockSerial&) = delete;
  ~TBlockSerial() override { CloseSocket(); }
  void Connect(const QString& portName) override;
  void Config(int baudRate, int dataBits, char parity, int stopBits, bool softwareFlow, bool hardwareFlow) override;
  void SendString(const QByteArray& bytes) override;
  // Waits until everything sent has left before the port closes, within the time limit.
  void CloseSocket() override;
  int LastError() const override { return lastError_; }

private:
  int MillisecondsLeft() const;
  void TimeOut();
  int fd_ = -1;
  int lastError_ = 0;
  std::chrono::milliseconds timeLimit_;
  std::chrono::steady_clock::time_point deadline_;
  bool timedOut_ = false;
};
