#include "platform/timer.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/clock.h"
#include "platform/dispatch.h"

TTimer::TTimer(Scheduler& scheduler, QString name, unsigned interval, bool enabled)
    : scheduler_(scheduler), name_(std::move(name)), interval_(interval), enabled_(enabled) {
  scheduler_.Add(this);
  if (enabled_) Arm();
}

TTimer::~TTimer() { scheduler_.Remove(this); }

void TTimer::Arm() {
  due_ = scheduler_.clock().Millis() + interval_;
  rearmed_ = true;
  scheduler_.Armed(this);
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled_)
    Arm();
  else
    scheduler_.ArmQtTimer();
}

void TTimer::SetInterval(unsigned interval) {
  if (interval == interval_) return;
  interval_ = interval;
  if (enabled_) Arm();
}

Scheduler::Scheduler(Clock& clock) : clock_(clock) {
  qtTimer_.setSingleShot(true);
  qtTimer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&qtTimer_, &QTimer::timeout, [this] { RunDue(); });
}

Scheduler::Scheduler(VirtualClock& clock) : clock_(clock), virtual_(&clock) {}

Scheduler::~Scheduler() = default;

// The QTimer may still be set for the removed timer; its timeout then finds nothing due and RunDue
// arms it for the next one.
void Scheduler::Remove(TTimer* t) { std::erase(timers_, t); }

void Scheduler::Armed(TTimer* t) {
  // Periodic firing leaves this number alone, so ties keep the order of the last arming.
  t->seq_ = ++seq_;
  ArmQtTimer();
}

TTimer* Scheduler::NextDue(uint64_t limit) const {
  TTimer* best = nullptr;
  for (TTimer* t : timers_) {
    if (!t->enabled_ || t->interval_ == 0 || t->busy_ || t->due_ > limit) continue;
    if (!best || t->due_ < best->due_ || (t->due_ == best->due_ && t->seq_ < best->seq_)) best = t;
  }
  return best;
}

void Scheduler::NextPeriod(TTimer* t) {
  const uint64_t now = clock_.Millis();
  t->due_ += t->interval_;
  if (t->due_ <= now) t->due_ = now + t->interval_;  // no catch-up
}

void Scheduler::Fire(TTimer* t) {
  t->busy_ = true;
  t->rearmed_ = false;
  // The next period and the Qt timer are set before the handler runs: a modal dialog inside
  // it runs a nested event loop, which fires every other timer only if the Qt timer is armed.
  NextPeriod(t);
  ArmQtTimer();
  std::optional<QString> error;
  if (t->OnTimer) error = RunCatching(t->OnTimer);
  t->busy_ = false;
  // A handler that outlasted its period (a dialog was open) ticks again at the next period
  // still ahead, never at once to catch up.
  if (t->enabled_ && !t->rearmed_ && t->due_ <= clock_.Millis()) NextPeriod(t);
  ArmQtTimer();
  ReportErrors(error);  // the handler has ended; its timer ticks on while the box is open
}

void Scheduler::RunDue() {
  qtArmed_ = false;  // this is the Qt timer's timeout: single-shot, it is idle until armed again
  while (TTimer* t = NextDue(clock_.Millis())) Fire(t);
  ArmQtTimer();
}

void Scheduler::Advance(uint64_t ms) {
  const uint64_t target = clock_.Millis() + ms;
  // As the event loop would: the Qt timer's timeout arrives only while it is armed, so a
  // dialog opened inside a handler that left it idle passes its time with no timer firing.
  while (qtArmed_ && qtDue_ <= target) {
    virtual_->SetMillis(qtDue_);
    RunDue();
  }
  // A modal dialog inside a handler may have advanced the clock past the target already;
  // time never runs backwards.
  virtual_->SetMillis(std::max(target, clock_.Millis()));
}

void Scheduler::ArmQtTimer() {
  TTimer* next = NextDue(std::numeric_limits<uint64_t>::max());
  qtArmed_ = next != nullptr;
  if (!next) {
    if (!virtual_) qtTimer_.stop();
    return;
  }
  const uint64_t now = clock_.Millis();
  qtDue_ = std::max(next->due_, now);
  if (!virtual_) qtTimer_.start(static_cast<int>(std::min<uint64_t>(qtDue_ - now, 1u << 30)));
}

TTimer::HandlerScope::HandlerScope(TTimer& timer) : timer_(timer), wasBusy_(std::exchange(timer.busy_, true)) {}

TTimer::HandlerScope::~HandlerScope() {
  timer_.busy_ = wasBusy_;
  if (!wasBusy_) timer_.scheduler_.ArmQtTimer();
}
