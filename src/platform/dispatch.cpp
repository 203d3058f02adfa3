#include "platform/dispatch.h"

#include <QStringList>

#include "platform/dialogs.h"
#include "platform/errors.h"

namespace {
int depth = 0;
bool boxOpen = false;
QStringList deferred;

void Report(const QString& text) {
  if (boxOpen) return;
  boxOpen = true;
  try {
    ShowErrorBox(text);
  } catch (...) {
  }
  boxOpen = false;
}
}  // namespace

bool ErrorBoxOpen() { return boxOpen; }

void DeferError(const QString& message) {
  // A ticking handler inside a long modal dialog defers the same error on every tick:
  // once it is waiting it is not queued again.
  if (depth == 0)
    Report(message);
  else if (!deferred.contains(message))
    deferred << message;
}

std::optional<QString> RunCatching(const std::function<void()>& handler) {
  struct Depth {
    Depth() { ++depth; }
    ~Depth() { --depth; }
  } guard;
  try {
    handler();
  } catch (const EAbort&) {
    return std::nullopt;
  } catch (const Exception& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return QString::fromLocal8Bit(e.what());
  }
  return std::nullopt;
}

void ReportErrors(const std::optional<QString>& error) {
  if (error) Report(*error);
  // A timer that runs under an open box leaves the waiting errors to the box's own handler,
  // which shows them one after the other once the box is closed.
  if (depth == 0 && !boxOpen)
    while (!deferred.isEmpty()) Report(deferred.takeFirst());
}

void Dispatch(const std::function<void()>& handler) { ReportErrors(RunCatching(handler)); }
