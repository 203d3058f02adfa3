#pragma once
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <vector>

class Clock;
class VirtualClock;
class Scheduler;

// A window timer: periodic, no catch-up, never re-entered while its own handler runs
// (a nested modal loop inside the handler keeps every other timer going). Setting Interval or Enabled to the
// value it holds changes nothing; a new interval on an enabled timer restarts its period.
class TTimer {
public:
  TTimer(Scheduler& scheduler, QString name, unsigned interval = 1000, bool enabled = true);
  ~TTimer();
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  unsigned Interval() const { return interval_; }
  void SetInterval(unsigned interval);
  const QString& Name() const { return name_; }
  // Milliseconds of Millis() at which it fires next; only meaningful while it can fire.
  uint64_t Due() const { return due_; }

  std::function<void()> OnTimer;

  // Marks the timer busy while its handler runs from a direct call (not from the timer), so
  // that the timer does not enter the handler a second time under a modal dialog of the call.
  class HandlerScope {
  public:
    explicit HandlerScope(TTimer& timer);
    ~HandlerScope();
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

  private:
    TTimer& timer_;
    bool wasBusy_;
  };

private:
  friend class Scheduler;
  void Arm();
  Scheduler& scheduler_;
  QString name_;
  unsigned interval_;
  bool enabled_;
  uint64_t due_ = 0;
  uint64_t seq_ = 0;
  bool busy_ = false;
  bool rearmed_ = false;
};

// All timers of the program live here and read one Clock. In real time one precise
// single-shot QTimer is armed for the next due timer; in virtual time a test calls Advance.
class Scheduler {
public:
  explicit Scheduler(Clock& clock);         // real time
  explicit Scheduler(VirtualClock& clock);  // virtual time
  ~Scheduler();

  Clock& clock() { return clock_; }
  bool IsVirtual() const { return virtual_ != nullptr; }
  // Virtual time only: moves the clock forward, firing every timer that falls due on the way.
  void Advance(uint64_t ms);
  // Fires every timer due by now, in order of due time, ties in the order they were armed.
  void RunDue();

private:
  friend class TTimer;
  void Add(TTimer* t) { timers_.push_back(t); }
  void Remove(TTimer* t);
  void Armed(TTimer* t);
  TTimer* NextDue(uint64_t limit) const;
  void NextPeriod(TTimer* t);
  void Fire(TTimer* t);
  void ArmQtTimer();

  Clock& clock_;
  VirtualClock* virtual_ = nullptr;
  std::vector<TTimer*> timers_;
  uint64_t seq_ = 0;
  // The one single-shot Qt timer: armed or idle, and when it times out. In virtual time the
  // same two values stand in for it, so that tests see what the event loop would do.
  QTimer qtTimer_;
  bool qtArmed_ = false;
  uint64_t qtDue_ = 0;
};
