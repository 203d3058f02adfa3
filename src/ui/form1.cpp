/*
 * Builds the main window and holds the helpers that the building needs. The constructor stores the
 * program folder, creates timers, dialogs and hint events, then makes the four pages and has the
 * Layout methods fill them. That order counts: the layouts load pictures through DataPath and hang
 * handlers on timers that must already exist. Form2 comes last and is deleted by the destructor. A
 * picture that fails in LoadFormPicture adds its message to FormPictureErrors instead of stopping
 * the construction.
 */
#include "form1.h"

#include "form2.h"
#include "platform/errors.h"
#include "platform/paths.h"

TForm1::TForm1(const Platform& p) : platform(p) {
  setWindowTitle(QStringLiteral("Zymatron"));
  auto* client = new QWidget(this);
  client->setFixedSize(977, 632);
  setCentralWidget(client);
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  move(20, 20);
  // Has to be set before the layouts run, because DataPath resolves the picture names against it.
  AppDir = platform.appDir;

  CreateTimers();
  CreateDialogComponents();
  CreateApplicationEvents();
  PageControl1 = new TPageControl(client);
  PageControl1->SetBounds(0, 0, 977, 632);
  TabSheet1 = new TTabSheet(PageControl1, QStringLiteral("Brauprozess"));
  TabSheet2 = new TTabSheet(PageControl1, QStringLiteral("Log Auswertung"));
  TabSheet4 = new TTabSheet(PageControl1, QStringLiteral("Einstellungen"));
  TabSheet3 = new TTabSheet(PageControl1, QStringLiteral("Hilfe"));
  // Pages are added in the order wanted for the tabs, which is not that of their numbers:
  // TabSheet4 stands before TabSheet3.
  for (TTabSheet* page : {TabSheet1, TabSheet2, TabSheet4, TabSheet3}) PageControl1->AddPage(page);
  PageControl1->SetActivePage(TabSheet1);
  // Attached after the first page is chosen, so that this choice cannot run the handler while the
  // pages are still empty.
  PageControl1->OnChange = [this] { PageControl1Change(); };

  LayoutProcessTab();
  LayoutLogTab();
  LayoutSettingsTab();
  LayoutHelpTab();
  LayoutOutputStatus();
  setFixedSize(977, 632);

  Form2 = new TForm2(this);
}

// Form2 is created without a Qt parent, so no parent widget deletes it.
TForm1::~TForm1() { delete Form2; }

// Just MessageTimer and Ueberwachungstimer are created enabled. MessageTimer gets its handler
// later, in LayoutProcessJumps.
void TForm1::CreateTimers() {
  Timer1 = MakeTimer("Timer1", 1000, false);
  Timer2 = MakeTimer("Timer2", 1000, false);
  TimerHSet = MakeTimer("TimerHSet", 1000, false);
  TimerKSet = MakeTimer("TimerKSet", 1000, false);
  TimerREin = MakeTimer("TimerREin", 1000, false);
  TimerRAus = MakeTimer("TimerRAus", 1000, false);
  TimerHEin = MakeTimer("TimerHEin", 100, false);
  TimerHAus = MakeTimer("TimerHAus", 1000, false);
  // These two intervals last until ApplyProcessOptions runs: it gives TimerAEin the off phase and
  // TimerAAus the on phase of the chosen alarm mode.
  TimerAEin = MakeTimer("TimerAEin", 4000, false);
  TimerAAus = MakeTimer("TimerAAus", 1000, false);
  TimerKEin = MakeTimer("TimerKEin", 100, false);
  TimerKAus = MakeTimer("TimerKAus", 1000, false);
  LogTimer = MakeTimer("LogTimer", 5000, false);
  GesUpdateTimer = MakeTimer("GesUpdateTimer", 1000, false);
  MessageTimer = MakeTimer("MessageTimer", 1000, true);
  Ueberwachungstimer = MakeTimer("Ueberwachungstimer", 60000, true);
  StartTimer = MakeTimer("StartTimer", 500, false);
  SimulationTimer = MakeTimer("SimulationTimer", 1000, false);
  USB_Update_Tmr = MakeTimer("USB_Update_Tmr", 5000, false);
  Batch_Update_Tmr = MakeTimer("Batch_Update_Tmr", 5000, false);
  LogUpdateTimer = MakeTimer("LogUpdateTimer", 30000, false);
  TimerDlgMove = MakeTimer("TimerDlgMove", 50, false);
  TimerTimer = MakeTimer("TimerTimer", 1000, false);
  Timer3 = MakeTimer("Timer3", 1000, false);

  Timer1->OnTimer = [this] { Timer1Timer(); };
  Timer2->OnTimer = [this] { Timer2Timer(); };
  TimerHSet->OnTimer = [this] { TimerHSetTimer(); };
  TimerKSet->OnTimer = [this] { TimerKSetTimer(); };
  TimerREin->OnTimer = [this] { TimerREinTimer(); };
  TimerRAus->OnTimer = [this] { TimerRAusTimer(); };
  TimerHEin->OnTimer = [this] { TimerHEinTimer(); };
  TimerHAus->OnTimer = [this] { TimerHAusTimer(); };
  TimerAEin->OnTimer = [this] { TimerAEinTimer(); };
  TimerAAus->OnTimer = [this] { TimerAAusTimer(); };
  TimerKEin->OnTimer = [this] { TimerKEinTimer(); };
  TimerKAus->OnTimer = [this] { TimerKAusTimer(); };
  LogTimer->OnTimer = [this] { LogTimerTimer(); };
  GesUpdateTimer->OnTimer = [this] { GesUpdateTimerTimer(); };
  TimerDlgMove->OnTimer = [this] { TimerDlgMoveTimer(); };
  StartTimer->OnTimer = [this] { StartTimerTimer(); };
  USB_Update_Tmr->OnTimer = [this] { USB_Update_TmrTimer(); };
  Batch_Update_Tmr->OnTimer = [this] { Batch_Update_TmrTimer(); };
}

// timers_ owns the timer and the caller gets a borrowed pointer. It stays valid while timers_
// grows, since the timer itself does not move.
TTimer* TForm1::MakeTimer(const char* name, unsigned interval, bool enabled) {
  timers_.push_back(std::make_unique<TTimer>(*platform.scheduler, QString::fromLatin1(name), interval, enabled));
  return timers_.back().get();
}

QString TForm1::DataPath(const QString& relative) const { return RealPath(AppDir, relative); }

// A picture of the form description, read from the program folder while the window is built,
// where nothing may be thrown: one that cannot be read waits for the start-up to show it.
void TForm1::LoadFormPicture(const std::function<void(const QString&)>& load, const QString& relative) {
  try {
    load(DataPath(relative));
  } catch (const Exception& e) {
    // The caller goes on after a failure, so two unreadable pictures leave two messages, in the
    // order of loading.
    FormPictureErrors << e.Message();
  }
}
