#include <QApplication>

#include "form1.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/file_dialogs.h"
#include "platform/port_output.h"
#include "platform/paths.h"
#include "platform/qt_dialogs.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  SystemClock clock;
  Scheduler scheduler(clock);
  QtDialogService dialogs;
  SystemPortOutput port;
  QtFileDialogs fileDialogs;
  TApplication& a = Application();
  a.TimeSource = &clock;
  a.Timers = &scheduler;
  a.Dialogs = &dialogs;

  Platform platform{&clock, &scheduler, &dialogs, &port, ProgramDir(), &fileDialogs};
  TForm1 form(platform);
  form.show();
  return app.exec();
}
