#pragma once
// An FTDI chip driven by device index and handle, each call returning a status (0 = success),
// as the Denkovi relay board's writer expects of its library.
#include <cstdint>
#include <map>

struct ftdi_context;

using TFtHandle = uintptr_t;  // 0 names no device

enum TFtStatus : int {
  ftOk = 0,
  ftInvalidHandle = 1,
  ftDeviceNotFound = 2,
  ftDeviceNotOpened = 3,
  ftIoError = 4,
  ftInsufficientResources = 5,
  ftInvalidParameter = 6,
};

class Ftdi {
public:
  virtual ~Ftdi() = default;
  // On success `handle` names the opened device; on failure it is left as it was.
  virtual int Open(int deviceIndex, TFtHandle& handle) = 0;
  // The rate as the chip's own driver takes it, whatever mode the device is in.
  virtual int SetBaudRate(TFtHandle handle, int baudRate) = 0;
  virtual int SetBitMode(TFtHandle handle, uint8_t pinMask, uint8_t mode) = 0;
  virtual int Write(TFtHandle handle, const uint8_t* data, uint32_t count, uint32_t& written) = 0;
  virtual int Close(TFtHandle handle) = 0;
};

// libftdi1, with a fresh context for every device opened. Handles are never reused, so
// closing a stale one cannot close a device opened later.
class LibFtdi : public Ftdi {
public:
  LibFtdi() = default;
  LibFtdi(const LibFtdi&) = delete;
  LibFtdi& operator=(const LibFtdi&) = delete;
  ~LibFtdi() override;
  int Open(int deviceIndex, TFtHandle& handle) override;
  int SetBaudRate(TFtHandle handle, int baudRate) override;
  int SetBitMode(TFtHandle handle, uint8_t pinMask, uint8_t mode) override;
  int Write(TFtHandle handle, const uint8_t* data, uint32_t count, uint32_t& written) override;
  int Close(TFtHandle handle) override;

private:
  ftdi_context* Context(TFtHandle handle) const;
  std::map<TFtHandle, ftdi_context*> open_;
  TFtHandle next_ = 1;
};
