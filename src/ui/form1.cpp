#include "form1.h"

#include "form2.h"
#include "platform/paths.h"

TForm1::TForm1(const Platform& p) : platform(p) {
  setWindowTitle(QStringLiteral("Zymatron"));
  auto* client = new QWidget(this);
  client->setFixedSize(977, 632);
  setCentralWidget(client);
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  move(20, 20);
  AppDir = platform.appDir;

  PageControl1 = new TPageControl(client);
  PageControl1->SetBounds(0, 0, 977, 632);
  TabSheet1 = new TTabSheet(PageControl1, QStringLiteral("Brauprozess"));
  TabSheet2 = new TTabSheet(PageControl1, QStringLiteral("Log Auswertung"));
  TabSheet4 = new TTabSheet(PageControl1, QStringLiteral("Einstellungen"));
  TabSheet3 = new TTabSheet(PageControl1, QStringLiteral("Hilfe"));
  for (TTabSheet* page : {TabSheet1, TabSheet2, TabSheet4, TabSheet3}) PageControl1->AddPage(page);
  PageControl1->SetActivePage(TabSheet1);

  LayoutProcessTab();
  LayoutLogTab();
  LayoutSettingsTab();
  LayoutHelpTab();
  setFixedSize(977, 632);

  Form2 = new TForm2(this);
}

TForm1::~TForm1() { delete Form2; }

TTimer* TForm1::MakeTimer(const char* name, unsigned interval, bool enabled) {
  timers_.push_back(std::make_unique<TTimer>(*platform.scheduler, QString::fromLatin1(name), interval, enabled));
  return timers_.back().get();
}

QString TForm1::DataPath(const QString& relative) const { return RealPath(AppDir, relative); }
