#pragma once
// The ways the program can be ended from outside. SIGTERM, SIGINT, SIGHUP and SIGQUIT (a
// system shutdown, Ctrl-C, the terminal closed, Ctrl-\) end it without asking: nobody may be
// there to answer. From the signal on no box opens, each goes to standard error, so that
// nothing keeps the program from ending.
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

// The ends that leave no event loop to run the orderly end in: exit() called from anywhere (Qt
// calls it when the display connection breaks), std::terminate (an uncaught exception) and
// SIGABRT. For as long as it lives, `end` runs once on the main thread, unattended, before the
// process goes; in the signal handler that is not safe, so there it runs under an alarm that
// ends the process should it hang. A SIGABRT sent by another process is taken, while
// TerminationSignals catch, into their orderly end under the same alarm, and the process
// aborts after it. SIGKILL, SIGSEGV and a power cut give no such chance.
// SIGPIPE is ignored meanwhile: a broken connection is a failed write, not an end.
class LastResort {
public:
  explicit LastResort(std::function<void()> end);
  ~LastResort();  // from here on the process ends as it would without it
  // exit() too, from here on. An exit handler runs after the statics made after it are gone,
  // so this comes once the program has made those its end needs.
  void CoverExit();
  LastResort(const LastResort&) = delete;
  LastResort& operator=(const LastResort&) = delete;
};
