/*
 * Each timer holds a due time and an arming number; the scheduler picks the earliest that may fire
 * and runs its handler. In real time the single-shot QTimer leads into RunDue and is set anew
 * after each arming, disabling and firing. In virtual time Advance steps the clock from one due
 * time to the next. The scheduler keeps plain pointers, so it must outlive its timers.
 */
#include "platform/timer.h"

#include <algorithm>
#include <limits>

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

void Scheduler::Fire(TTimer* t) {
  t->busy_ = true;
  t->rearmed_ = false;
  std::optional<QString> error;
  if (t->OnTimer) error = RunCatching(t->OnTimer);
  t->busy_ = false;
  // A handler that re-armed its timer has set the due time already. Otherwise, with interval 1000
  // and due 5000, a handler ending at 5300 gives 6000; one ending at 7200 gives 8200.
  if (t->enabled_ && !t->rearmed_) {
    const uint64_t now = clock_.Millis();
    t->due_ += t->interval_;
    if (t->due_ <= now) t->due_ = now + t->interval_;  // no catch-up
  }
  ArmQtTimer();
  ReportErrors(error);  // the handler has ended; its timer ticks on while the box is open
}

void Scheduler::RunDue() {
  while (TTimer* t = NextDue(clock_.Millis())) Fire(t);
  ArmQtTimer();
}

void Scheduler::Advance(uint64_t ms) {
  const uint64_t target = clock_.Millis() + ms;
  while (TTimer* t = NextDue(target)) {
    virtual_->SetMillis(t->due_);
    Fire(t);
  }
  // A modal dialog inside a handler may have advanced the clock past the target already;
  // time never runs backwards.
  virtual_->SetMillis(std::max(target, clock_.Millis()));
}

void Scheduler::ArmQtTimer() {
  if (virtual_) return;
  TTimer* next = NextDue(std::numeric_limits<uint64_t>::max());
  if (!next) {
    qtTimer_.stop();
    return;
  }
  const uint64_t now = clock_.Millis();
  const uint64_t wait = next->due_ > now ? next->due_ - now : 0;
  // The cap keeps the wait within int; a longer one wakes early, fires nothing and is armed again.
  qtTimer_.start(static_cast<int>(std::min<uint64_t>(wait, 1u << 30)));
}
