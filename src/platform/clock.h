#pragma once
#include <cstdint>

#include "platform/runtime.h"

// Time source behind GetTickCount() and Now(). Millis() is monotonic and never wraps;
// the 32-bit tick count is derived from it so that tests can start it just below the wrap.
class Clock {
public:
  virtual ~Clock() = default;
  virtual uint64_t Millis() const = 0;
  virtual TDateTime Now() const = 0;
  uint32_t TickCount() const { return static_cast<uint32_t>(tickBase_ + Millis()); }
  void SetTickStart(uint32_t tick) { tickBase_ = tick - static_cast<uint32_t>(Millis()); }

private:
  uint32_t tickBase_ = 0;
};

class SystemClock : public Clock {
public:
  SystemClock();
  uint64_t Millis() const override;
  TDateTime Now() const override;

private:
  int64_t startNs_;
};

// Advanced only by the scheduler on behalf of a test.
class VirtualClock : public Clock {
public:
  explicit VirtualClock(TDateTime start = 46000.5);  // a Tuesday in December 2025, noon
  uint64_t Millis() const override { return ms_; }
  TDateTime Now() const override { return start_ + static_cast<double>(ms_) / 86400000.0; }
  void SetMillis(uint64_t ms) {
    if (ms > ms_) ms_ = ms;
  }
  void SetNow(TDateTime now) { start_ = now - static_cast<double>(ms_) / 86400000.0; }

private:
  TDateTime start_;
  uint64_t ms_ = 0;
};

uint32_t GetTickCount();
TDateTime Now();
