#include "platform/termination.h"

#include <QSocketNotifier>
#include <array>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include "platform/application.h"
#include "platform/dispatch.h"

namespace {

// A signal handler may do next to nothing, so it only wakes the event loop through a pipe.
int signalPipe[2] = {-1, -1};
volatile sig_atomic_t abortAsked = 0;  // a SIGABRT from outside, taken into the orderly end
constexpr std::array<int, 4> kEndSignals{SIGTERM, SIGINT, SIGHUP, SIGQUIT};
std::array<struct sigaction, kEndSignals.size()> formerActions{};

void OnTerminationSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal) : onSignal_(std::move(onSignal)) {
  if (::pipe2(signalPipe, O_NONBLOCK | O_CLOEXEC) != 0) return;
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (size_t i = 0; i < kEndSignals.size(); ++i) {
    if (::sigaction(kEndSignals[i], &action, &formerActions[i]) != 0) {
      while (i-- > 0) ::sigaction(kEndSignals[i], &formerActions[i], nullptr);
      return;
    }
  }
  notifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
    char bytes[16];
    while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    Application().Unattended = true;
    Dispatch(onSignal_);
    if (abortAsked) {  // ended as asked, now as the sender asked
      ::signal(SIGABRT, SIG_DFL);
      ::raise(SIGABRT);
    }
  });
}

TerminationSignals::~TerminationSignals() {
  if (notifier_) {
    notifier_.reset();
    for (size_t i = 0; i < kEndSignals.size(); ++i) ::sigaction(kEndSignals[i], &formerActions[i], nullptr);
  }
  for (int& fd : signalPipe)
    if (fd >= 0) ::close(std::exchange(fd, -1));
}

namespace {

std::function<void()>* lastEnd = nullptr;  // set while a LastResort lives
pthread_t mainThread;
volatile sig_atomic_t endRun = 0;
std::terminate_handler formerTerminate = nullptr;
struct sigaction formerAbort {
}, formerPipe{};
bool atExitRegistered = false;
constexpr unsigned kAbortGraceSeconds = 5;

void RunLastEnd() {
  if (!lastEnd || endRun || !pthread_equal(pthread_self(), mainThread)) return;
  endRun = 1;
  Application().Unattended = true;
  try {
    (*lastEnd)();
  } catch (...) {
  }
}

void OnExit() { RunLastEnd(); }

[[noreturn]] void OnTerminate() {
  RunLastEnd();
  std::abort();
}

// An abort() of our own leaves nothing else to run the end in. One sent from outside (kill
// -ABRT) may have interrupted the main thread anywhere, in malloc as well, so the end runs from
// the event loop as on SIGTERM; the process then aborts.
void OnAbort(int, siginfo_t* info, void*) {
  const bool fromOutside = info->si_code <= 0 && info->si_pid != ::getpid();
  if (!endRun && fromOutside && signalPipe[1] >= 0) {
    ::alarm(kAbortGraceSeconds);  // SIGALRM ends the process should the main thread hang
    abortAsked = 1;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    return;
  }
  if (!endRun) {
    ::alarm(kAbortGraceSeconds);  // SIGALRM ends the process should the end hang in here
    RunLastEnd();
  }
  ::signal(SIGABRT, SIG_DFL);
  ::raise(SIGABRT);  // delivered once this handler returns, with the default action
}

}  // namespace

LastResort::LastResort(std::function<void()> end) {
  lastEnd = new std::function<void()>(std::move(end));
  mainThread = pthread_self();
  endRun = 0;
  formerTerminate = std::set_terminate(OnTerminate);
  struct sigaction action {};
  action.sa_sigaction = OnAbort;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGABRT, &action, &formerAbort);
  // A write into a connection that broke (the display's, a piped standard error) fails
  // instead of ending the process there and then, before anything is switched off.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, &formerPipe);
}

void LastResort::CoverExit() {
  if (!atExitRegistered) atExitRegistered = std::atexit(OnExit) == 0;
}

LastResort::~LastResort() {
  ::sigaction(SIGPIPE, &formerPipe, nullptr);
  ::sigaction(SIGABRT, &formerAbort, nullptr);
  std::set_terminate(formerTerminate);
  delete std::exchange(lastEnd, nullptr);
}
