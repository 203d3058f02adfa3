/*
 * Turns SIGTERM and SIGINT into a call of onSignal_ from the event loop: the handler writes a byte
 * into a pipe, and the notifier watching it dispatches the callback. Pipe and former handlers are
 * globals, so only one object can use them at a time.
 */
#include "platform/termination.h"

#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "platform/application.h"
#include "platform/dispatch.h"

namespace {

// A signal handler may do next to nothing, so it only wakes the event loop through a pipe.
int signalPipe[2] = {-1, -1};
struct sigaction formerTerm {
}, formerInt{};

void OnTerminationSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal) : onSignal_(std::move(onSignal)) {
  // Both ends are non-blocking: a full pipe cannot stall the handler, and the draining loop ends
  // once the pipe is empty.
  if (::pipe2(signalPipe, O_NONBLOCK | O_CLOEXEC) != 0) return;
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  if (::sigaction(SIGTERM, &action, &formerTerm) != 0 || ::sigaction(SIGINT, &action, &formerInt) != 0) return;
  notifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
    char bytes[16];
    // Unread bytes would wake the notifier again; signals close together become one call.
    while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    Application().Unattended = true;
    Dispatch(onSignal_);
  });
}

TerminationSignals::~TerminationSignals() {
  if (notifier_) {
    notifier_.reset();
    ::sigaction(SIGTERM, &formerTerm, nullptr);
    ::sigaction(SIGINT, &formerInt, nullptr);
  }
  for (int& fd : signalPipe)
    if (fd >= 0) ::close(std::exchange(fd, -1));
}
