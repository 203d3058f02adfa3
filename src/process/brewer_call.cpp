// The end-of-rest brewer call: a one-second poll that answers the sequencer's request with
// the alarm and a prompt, and lets the run go on only after the brewer's OK.
#include <QStringList>
#include <optional>

#include "form1.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "process/brewer_call_rules.h"
#include "relay/switch_rules.h"

namespace {

// Shows the prompt once and returns how it was closed; its second button offers the next mode.
// A mode caption that names no mode offers no second button, as a press would change nothing.
int ShowBrewerCallPrompt(TForm1& f, const QString& callText) {
  const std::optional<TAlarmSignalMode> next = NextAlarmSignalMode(f.Button1->Caption());
  const int x = f.Left() + BrewerCallLeftOffset(callText.size());
  const int y = f.Top() + kBrewerCallTopOffset;
  if (!next)
    return MessageDlgPosButtons(BrewerCallMessage(callText), mtInformation, {mbOK}, {QStringLiteral("OK")}, x, y);
  return MessageDlgPosButtons(BrewerCallMessage(callText), mtInformation, {mbOK, mbAbort},
                              {QStringLiteral("OK"), next->Caption}, x, y);
}

}  // namespace

void TForm1::MessageTimerTimer() {
  const QString callText = CurrentRest >= 1 && CurrentRest <= 10 ? RestCallText[CurrentRest]->Text() : QString();
  if (!BrewerCallPending) return;
  const QString savedMode = Button1->Caption();

  for (;;) {
    TimerAEinTimer();
    // No second prompt while this one is open; the poll comes back only after OK.
    MessageTimer->SetEnabled(false);
    const int result = ShowBrewerCallPrompt(*this, callText);
    // The program's end has switched every relay off; sounding the alarm again, or asking
    // once more, would outlive it.
    if (Application().Terminated) return;
    if (result == mrAbort) Button1Click();
    if (result == mrOk) break;
  }

  // Back to the mode the brewer had before the prompt; the cycle has three modes, so three
  // presses reach any of them, and a caption that names none stays as it is.
  for (int n = 0; n < 3; ++n) {
    Button1Click();
    if (Button1->Caption() == savedMode) break;
  }
  BrewerCallPending = false;
  MessageTimer->SetEnabled(true);
  TimerAAusTimer();
  TimerAEin->SetEnabled(false);
  TimerAAus->SetEnabled(false);
}
