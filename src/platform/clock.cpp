/*
 * Serves GetTickCount() and Now() from the application's TimeSource and implements the real-time
 * clock.
 */
#include "platform/clock.h"

#include <QDateTime>
#include <chrono>

#include "platform/application.h"

static int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// startNs_ is set first, so Millis() is near 0 inside SetTickStart and the tick count continues
// from the steady clock's milliseconds.
SystemClock::SystemClock() : startNs_(SteadyNs()) { SetTickStart(static_cast<uint32_t>(startNs_ / 1000000)); }

uint64_t SystemClock::Millis() const { return static_cast<uint64_t>((SteadyNs() - startNs_) / 1000000); }

TDateTime SystemClock::Now() const { return FromQDateTime(QDateTime::currentDateTime()); }

uint32_t GetTickCount() { return Application().TimeSource->TickCount(); }
TDateTime Now() { return Application().TimeSource->Now(); }

VirtualClock::VirtualClock(TDateTime start) : start_(start) {}
