#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "form1.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/file_dialogs.h"
#include "platform/ftdi.h"
#include "platform/dispatch.h"
#include "platform/launcher.h"
#include "platform/port_output.h"
#include "platform/paths.h"
#include "platform/qt_dialogs.h"
#include "platform/serial.h"

namespace {

// A signal handler may do next to nothing, so it only wakes the event loop through a pipe.
int signalPipe[2] = {-1, -1};

void OnTerminationSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

bool CatchTerminationSignals() {
  if (::pipe2(signalPipe, O_NONBLOCK | O_CLOEXEC) != 0) return false;
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  return ::sigaction(SIGTERM, &action, nullptr) == 0 && ::sigaction(SIGINT, &action, nullptr) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Qt's own dialogs (file, print) speak German like the rest of the window.
  QTranslator qtGerman;
  if (qtGerman.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    app.installTranslator(&qtGerman);
  const bool catchesSignals = CatchTerminationSignals();
  SystemClock clock;
  Scheduler scheduler(clock);
  QtDialogService dialogs;
  SystemParallelPortDriver parallelPort;
  SystemPortOutput port(parallelPort);
  QtFileDialogs fileDialogs;
  SystemProcessLauncher launcher;
  LibFtdi ftdi;
  TBlockSerial serial;
  TApplication& a = Application();
  a.Title = QStringLiteral("Zymatron");
  a.TimeSource = &clock;
  a.Timers = &scheduler;
  a.Dialogs = &dialogs;

  Platform platform{&clock, &scheduler, &dialogs, &port, ProgramDir(), &fileDialogs, &launcher, &ftdi, &serial};
  TForm1 form(platform);
  // A system shutdown or Ctrl-C in the terminal ends the program as a confirmed close does,
  // without asking: nobody may be there to answer.
  std::unique_ptr<QSocketNotifier> signalWatch;
  if (catchesSignals) {
    signalWatch = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(signalWatch.get(), &QSocketNotifier::activated, [&form] {
      char bytes[16];
      while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
      }
      Dispatch([&form] { form.ShutDown(); });
    });
  }
  Dispatch([&form] { form.FormCreate(); });
  if (a.Terminated) return 0;
  form.show();
  return app.exec();
}
