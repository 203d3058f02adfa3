#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

#include "form1.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/errors.h"
#include "platform/file_dialogs.h"
#include "platform/ftdi.h"
#include "platform/dispatch.h"
#include "platform/launcher.h"
#include "platform/port_output.h"
#include "platform/paths.h"
#include "platform/qt_dialogs.h"
#include "platform/serial.h"
#include "platform/termination.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Qt's own dialogs (file, print) speak German like the rest of the window.
  QTranslator qtGerman;
  if (qtGerman.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    app.installTranslator(&qtGerman);
  // The icon the build drew beside the pictures, read as they are, so that a pipe in its place
  // cannot hold the start; without it the window has none. The desktop's menu entry bears the
  // same name.
  try {
    QApplication::setWindowIcon(
        QPixmap::fromImage(ReadPicture(ProgramDir() + QStringLiteral("Graphics/Zymatron.png"))));
  } catch (const Exception&) {
  }
  QGuiApplication::setDesktopFileName(QStringLiteral("Zymatron"));
  SystemClock clock;
  Scheduler scheduler(clock);
  QtDialogService dialogs;
  SystemParallelPortDriver parallelPort;
  SystemPortOutput port(parallelPort);
  QtFileDialogs fileDialogs;
  SystemProcessLauncher launcher;
  LibFtdi ftdi;
  TBlockSerial serial;
  Platform platform{&clock, &scheduler, &dialogs, &port, ProgramDir(), &fileDialogs, &launcher, &ftdi, &serial};
  TForm1 form(platform);
  // A system shutdown, Ctrl-C or a closed terminal ends the program as a confirmed close
  // does, without asking; so, as far as they allow, do the ends that bypass the event loop
  // (the display lost, an uncaught error, an abort).
  const TerminationSignals terminationSignals([&form] { form.ShutDown(); });
  LastResort lastResort([&form] { form.ShutDown(); });
  Dispatch([&form] { form.FormCreate(); });
  lastResort.CoverExit();  // start-up has made the statics the end needs
  if (Application().Terminated) return 0;
  form.show();
  return app.exec();
}
