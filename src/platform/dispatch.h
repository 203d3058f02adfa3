#pragma once
#include <QString>
#include <functional>
#include <optional>

// Every entry from Qt (a signal, a timer tick) runs through here: an error that leaves the
// handler ends it and is shown in the error box; the program goes on.
void Dispatch(const std::function<void()>& handler);
// The two halves of Dispatch, for a caller that must do something between the end of the
// handler and the error box (a timer becomes due again before its box opens).
std::optional<QString> RunCatching(const std::function<void()>& handler);
void ReportErrors(const std::optional<QString>& error);
// Reports an error without unwinding the caller; shown once the current handler is done.
void DeferError(const QString& message);
// True while an error box is open: a further error from a ticking handler is not shown twice.
bool ErrorBoxOpen();
