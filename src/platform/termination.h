#pragma once
// SIGTERM and SIGINT (a system shutdown, Ctrl-C in the terminal) end the program without
// asking: nobody may be there to answer. From the signal on no box opens, each goes to
// standard error, so that nothing keeps the program from ending.
#include <functional>
#include <memory>

class QSocketNotifier;

class TerminationSignals {
public:
  // `onSignal` runs through Dispatch, from the event loop, never inside the signal handler.
  explicit TerminationSignals(std::function<void()> onSignal);
  ~TerminationSignals();  // the signals are handled as before again
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;
  bool Catching() const { return notifier_ != nullptr; }

private:
  std::function<void()> onSignal_;
  std::unique_ptr<QSocketNotifier> notifier_;
};
