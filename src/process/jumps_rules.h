#pragma once
// Which rest a jump acts on and how, from the run state of the ten rests; no window.
#include <QString>
#include <array>
#include <cstdint>

// What a jump needs to know of rest i (its row in the rest table and its run state).
struct TJumpRest {
  bool Enabled = false;  // its box in the rest table is ticked
  QString Duration;      // the duration text as typed
  QString Remaining;     // the remaining-time text, "0" = finished or not taking part
  int Progress = 0;      // its gauge, 0..100
  bool TimingStarted = false;
  bool ZeroPending = false;
};
using TJumpRests = std::array<TJumpRest, 11>;  // indexed by rest number, 0 unused

enum class TForwardAction { faNone, faStartClock, faFinish };
enum class TBackwardAction { baNone, baReopenZero, baRestart };

template <class Action>
struct TJump {
  int Rest = 0;  // 0 with the none action
  Action Kind{};
};

// Forward: the first rest whose clock has not started gets it started; else the first one
// with time left, or a pending zero rest, is finished.
TJump<TForwardAction> FindForwardJump(const TJumpRests& rests);
// Backward, from the last rest: a passed zero rest becomes pending again; else the last
// enabled rest with progress starts over.
TJump<TBackwardAction> FindBackwardJump(const TJumpRests& rests);

// The minute corrections shift the rest's start tick, in 32-bit wrapping arithmetic.
constexpr uint32_t kMinuteMs = 60000;
constexpr uint32_t RestStartTickPlusMinute(uint32_t tick) { return tick + kMinuteMs; }
constexpr uint32_t RestStartTickMinusMinute(uint32_t tick) { return tick - kMinuteMs; }
