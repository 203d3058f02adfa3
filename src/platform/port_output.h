#pragma once
#include <cstdint>

// Writes one byte to an I/O port address, the parallel port's data register.
class PortOutput {
public:
  virtual ~PortOutput() = default;
  virtual void Out32(uint16_t port, uint8_t value) = 0;
};

// ioperm + outb on x86 Linux where the process may; silently nothing otherwise,
// as the parallel port reports nothing.
class SystemPortOutput : public PortOutput {
public:
  void Out32(uint16_t port, uint8_t value) override;
};
