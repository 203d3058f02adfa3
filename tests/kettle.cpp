#include "kettle.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "platform/application.h"
#include "platform/dispatch.h"

int ScriptedDialogs::Show(const DialogRequest& request) {
  int answer = request.enterResult != mrNone ? request.enterResult : request.closeResult;
  std::chrono::milliseconds openFor = 0ms;
  if (!script_.empty()) {
    answer = script_.front().result;
    openFor = script_.front().open;
    script_.pop_front();
  }
  shown.push_back({request, answer});
  open = true;
  if (onShow) onShow(request);
  if (openFor > 0ms) scheduler_.Advance(static_cast<uint64_t>(openFor.count()));
  open = false;
  return answer;
}

std::vector<QString> ScriptedDialogs::Texts() const {
  std::vector<QString> out;
  for (const Shown& s : shown) out.push_back(s.request.text);
  return out;
}

std::optional<QString> ScriptedFileDialogs::Execute(const Request& request, const std::function<void()>& onShow) {
  Step step{std::nullopt, 100ms};
  if (!script_.empty()) {
    step = script_.front();
    script_.pop_front();
  }
  shown.push_back({request, {}});
  open_ = request.kind;
  shownAt_ = scheduler_.clock().Millis();
  if (onShow) onShow();
  scheduler_.Advance(static_cast<uint64_t>(step.open.count()));
  open_.reset();
  return step.path;
}

void ScriptedFileDialogs::Move(Kind kind, int x, int y) {
  if (open_ != kind) {
    movesOfClosed.push_back(kind);
    return;
  }
  shown.back().moves.push_back({scheduler_.clock().Millis() - shownAt_, x, y});
}

namespace {
void CopyTree(const QString& from, const QString& into) {
  const QDir base(from);
  QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString src = it.next();
    if (it.fileName() == QLatin1String(".keep")) continue;
    const QString dst = into + u'/' + base.relativeFilePath(src);
    QDir().mkpath(QFileInfo(dst).path());
    QFile::copy(src, dst);
  }
}
}  // namespace

// The data folders as shipped (from the sources, so that files a run of the built program
// left behind never leak into a test) and the pictures the build drew.
QString MakeProgramFolder(const QString& into) {
  CopyTree(QStringLiteral(ZYMATRON_SOURCE_DIR "/data"), into);
  CopyTree(QStringLiteral(ZYMATRON_PROGRAM_DIR "/Graphics"), into + QStringLiteral("/Graphics"));
  for (const char* d : {"Setup", "Rezepte", "Temperatur", "Display", "Graphics", "log", "Digitemp", "Help"})
    QDir().mkpath(into + u'/' + QLatin1String(d));
  return into + u'/';
}

Kettle::Kettle(Mode mode) {
  appDir = MakeProgramFolder(dir.path());
  TApplication& a = Application();
  a.TimeSource = &clock;
  a.Timers = &scheduler;
  a.Dialogs = &dialogs;
  a.Terminated = false;
  if (mode != NoWindow) Create(mode);
}

void Kettle::Create(Mode mode) {
  owned = std::make_unique<TForm1>(Platform{&clock, &scheduler, &dialogs, &port, appDir, &fileDialogs, &launcher});
  form = owned.get();
  if (mode == Started || mode == Live) Dispatch([this] { form->FormCreate(); });
  if (mode == Started) form->Timer1->SetEnabled(false);
  if (mode == SetupLoaded) form->LoadSetupFile(path(QStringLiteral("Setup\\Setup.txt")));
}

Kettle::~Kettle() {
  owned.reset();
  Application().Terminated = false;
}

QString Kettle::path(const QString& relative) const {
  QString r = relative;
  r.replace(u'\\', u'/');
  return appDir + r;
}
