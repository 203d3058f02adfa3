#pragma once
// Rules of the batch interface and of the five-second resend that need no window.
#include <QString>
#include <optional>

enum class TBatchRun { brNone, brOnFile, brOffFile };

// The file a channel runs for its output `out` when its file last ran successfully for
// `last` (empty: never): only a change runs one, so a failed start is tried again at every
// call until it succeeds or the output is back at `last`.
TBatchRun BatchRunFor(int out, std::optional<int> last);

QString BatchFailureMessage(const QString& path);
