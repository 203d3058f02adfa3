// Start-up and the end of the program. An error in a start-up step ends the sequence at that
// step; the main block shows it and the window opens with what was done until then.
#include <QCloseEvent>
#include <QScopeGuard>
#include <algorithm>
#include <utility>

#include "form1.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/dispatch.h"
#include "platform/errors.h"
#include "platform/file_utils.h"
#include "sensor/sensor_file.h"

using namespace Qt::Literals::StringLiterals;

void TForm1::FormCreate() {
  // Shown once the start-up is done, or has failed at a step.
  for (const QString& error : std::exchange(FormPictureErrors, {})) DeferError(error);

  // Idle before anything can fail, so that a failed start-up leaves no run for Stop to end.
  BrewerCallPending = false;
  ProcessPaused = false;
  ProcessStopped = true;
  ProcessRunning = false;

  RecipeName = u"noname"_s;
  Relay4Role = u"Kühlung"_s;
  CurrentRest = 0;
  move(20, 20);
  AppDir = platform.appDir;
  // Before any file is read: a second program in the folder would drive the same relays and
  // reset the sensor file of a running brew.
  StartingUp = true;
  const auto startedUp = qScopeGuard([this] { StartingUp = false; });  // also where a step fails
  LockFolder(ProgramFolderLock);
  OpenDialog1->InitialDir = SaveDialog1->InitialDir = DataPath(u"Rezepte"_s);
  // Qt paints double-buffered of its own accord.
  PageControl1->SetActivePage(TabSheet1);
  // From the program's own folder: the setup file, which can move AppDir, comes later.
  // A file that cannot be read to its end ends the start-up here.
  LoadStartupSettings();
  Button30Click();

  // The runtime's conversions always use '.', so there is no decimal separator to force.
  LoadSetupFile(DataPath(u"Setup\\Setup.txt"_s));
  ComboBox2Change();

  // Cut down in place, so that sensor software holding the file open keeps writing into it.
  // A missing file is left to the first tick; one that cannot be rewritten stays as it is.
  const QString sensorFile = DataPath(u"Temperatur\\"_s + Setup.TemperatureFileName);
  if (FileExists(sensorFile)) {
    try {
      RewriteSensorFile(sensorFile, QString::fromLatin1(kSensorPlaceholderLine));
    } catch (const EInOutError&) {
    }
  }
  Timer1->SetEnabled(true);

  Outputs = {};
  BatchLastStirrer = BatchLastHeating = BatchLastAlarm = BatchLastPump = std::nullopt;
  LastSensorBatch = 0;
  WriteOutputs();

  Timer1Timer();
  std::fill(std::begin(TemperatureHistory), std::end(TemperatureHistory), ActualTemperature);
  TemperatureGradient = 0.0L;
  WriteDisplayFile(AppDir + u"Display\\display.txt"_s);

  StartTimer->SetEnabled(true);
  ComboBox28Change();
  ComboBox1Change();
  ComboBox30Change();
  ComboBox32Change();
  ComboBox33Change();
  SetCaption(u"Zymatron V01.52"_s);
}

void TForm1::LockFolder(FolderLock& lock) {
  if (lock.Take(DataPath(u"Zymatron.lock"_s)) != FolderLock::Outcome::HeldByAnother) return;
  AnotherProgramRuns = StartingUp;  // from here on even the end must leave its files alone
  ShowMessagePos(u"Zymatron läuft bereits."_s, Left() + 350, Top() + 250);
  // At start-up nothing of the program that runs there is touched: no file, relay or status.
  if (StartingUp) Application().Terminate();
  throw EAbort();
}

// The data live elsewhere from here on; that folder is this program's too.
void TForm1::MoveBaseDirectory(const QString& dir) {
  const QString former = std::exchange(AppDir, dir);
  try {
    LockFolder(BaseFolderLock);
  } catch (const EAbort&) {
    if (!StartingUp) AppDir = former;  // a reset keeps the data where they are
    throw;
  }
}

void TForm1::FormCloseQuery(bool& CanClose) {
  const int answer =
      MessageDlgPos(u"Programm wirklich beenden?"_s, mtWarning, {mbOK, mbAbort}, Left() + 350, Top() + 250);
  if (answer != mrOk) {
    CanClose = false;
    return;
  }
  ShutDown();
}

// Not through Stop: the process state stays as it is, and the alarm and a pump go off too.
void TForm1::ShutDown() {
  if (Application().Terminated) return;
  if (AnotherProgramRuns) {
    Application().Terminate();
    return;
  }
  // No timer may switch a relay on again, not even while a failing relay write shows its message.
  for (const std::unique_ptr<TTimer>& timer : timers_) timer->SetEnabled(false);
  Outputs = {};
  KmtronicTimedOutPort.reset();  // one more try, within the port's time limit
  const std::optional<QString> writeError = RunCatching([this] {
    WriteOutputs();
    SwitchOffLastOnTarget();
  });
  // Other programs read the relay states from here; they are to see them off, and that no
  // process runs any more, whatever the flags still say.
  ProgramEnded = true;
  WriteDisplayFile(AppDir + u"Display\\display.txt"_s);
  // Closing writes the buffered last lines of a logged run; failing to must not keep the
  // program from ending.
  if (LogTextFile.IsOpen()) {
    try {
      LogTextFile.CloseFile();
    } catch (const Exception&) {
    }
  }
  NameRelaysLeftOn();
  ReportErrors(writeError);
  Application().Terminate();
}

void TForm1::closeEvent(QCloseEvent* event) {
  bool canClose = true;
  Dispatch([&] { FormCloseQuery(canClose); });
  if (canClose)
    event->accept();
  else
    event->ignore();
}
