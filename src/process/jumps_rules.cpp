/*
 * Both searches only pick a rest and an action for the caller to carry out; Rest stays 0 when
 * nothing fits.
 */
#include "process/jumps_rules.h"

TJump<TForwardAction> FindForwardJump(const TJumpRests& rests) {
  for (int i = 1; i <= 10; ++i) {
    const TJumpRest& r = rests[i];
    if (!r.TimingStarted) return {i, TForwardAction::faStartClock};
    if (r.Remaining != QStringLiteral("0") || r.ZeroPending) return {i, TForwardAction::faFinish};
  }
  return {};
}

TJump<TBackwardAction> FindBackwardJump(const TJumpRests& rests) {
  for (int i = 10; i >= 1; --i) {
    const TJumpRest& r = rests[i];
    if (!r.Enabled) continue;
    // Tested before progress, since a restart alone would not make the zero rest pending again.
    if (r.Duration == QStringLiteral("0") && !r.ZeroPending) return {i, TBackwardAction::baReopenZero};
    if (r.Progress != 0) return {i, TBackwardAction::baRestart};
  }
  return {};
}
