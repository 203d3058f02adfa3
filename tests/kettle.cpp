/*
 * Stands in for the dialogs and the FTDI driver, and builds the main window on top of them. A test
 * queues answers or failures, the window calls the fakes through the `Platform` pointers, and the
 * fakes record what they were asked. A dialog with a scripted open time advances the shared
 * scheduler before it returns, so timers can fire inside the call. The program folder has to be
 * filled before a window is built, since the window's files are looked up there.
 */
#include "kettle.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "platform/application.h"
#include "platform/dispatch.h"

int ScriptedDialogs::Show(const DialogRequest& request) {
  // Without a scripted step the dialog answers as Enter would, or as closing it would when Enter
  // has no result.
  int answer = request.enterResult != mrNone ? request.enterResult : request.closeResult;
  std::chrono::milliseconds openFor = 0ms;
  if (!script_.empty()) {
    answer = script_.front().result;
    openFor = script_.front().open;
    // Taken off before `onShow` and the clock run, because either may open a further dialog, which
    // then gets the next step.
    script_.pop_front();
  }
  shown.push_back({request, answer});
  open = true;
  if (onShow) onShow(request);
  if (openFor > 0ms) scheduler_.Advance(static_cast<uint64_t>(openFor.count()));
  open = false;
  return answer;
}

std::vector<QString> ScriptedDialogs::ErrorBoxTexts() const {
  std::vector<QString> out;
  for (const Shown& s : shown)
    if (s.request.isErrorBox) out.push_back(s.request.text);
  return out;
}

std::vector<QString> ScriptedDialogs::Texts() const {
  std::vector<QString> out;
  for (const Shown& s : shown) out.push_back(s.request.text);
  return out;
}

std::optional<QString> ScriptedFileDialogs::Execute(const Request& request, const std::function<void()>& onShow) {
  // An unscripted dialog counts as cancelled after 100 ms.
  Step step{std::nullopt, 100ms};
  if (!script_.empty()) {
    step = script_.front();
    script_.pop_front();
  }
  shown.push_back({request, {}});
  // Set before `onShow`, so that a move made from there is already accepted, at 0 ms.
  open_ = request.kind;
  shownAt_ = scheduler_.clock().Millis();
  if (onShow) onShow();
  scheduler_.Advance(static_cast<uint64_t>(step.open.count()));
  open_.reset();
  return step.path;
}

void ScriptedFileDialogs::Move(Kind kind, int x, int y) {
  // An empty `open_` equals no kind, so this catches both no dialog and one of another kind.
  if (open_ != kind) {
    movesOfClosed.push_back(kind);
    return;
  }
  // Shown at 5000 ms and moved at 5100 ms, the move is recorded with 100.
  shown.back().moves.push_back({scheduler_.clock().Millis() - shownAt_, x, y});
}

QByteArray FileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void WriteFileBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // A failed ASSERT leaves this function only; the calling test runs on.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  f.write(bytes);
}

int FakeFtdi::Status(const std::string& op, TFtHandle handle) const {
  // Checked before the scripted failures: a closed handle reports `ftInvalidHandle` even when `op`
  // is set to fail.
  if (!open.contains(handle)) return ftInvalidHandle;
  const auto f = failing.find(op);
  return f == failing.end() ? ftOk : f->second;
}

namespace {
std::string Hex(unsigned v) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02x", v);
  return text;
}
std::string H(TFtHandle handle) { return "h" + std::to_string(handle); }
}  // namespace

int FakeFtdi::Open(int deviceIndex, TFtHandle& handle) {
  // A scripted failure wins over a missing board, and that over one already open. On failure
  // `handle` stays untouched.
  int status = ftOk;
  if (failing.contains("Open"))
    status = failing.at("Open");
  else if (!boards.contains(deviceIndex))
    status = ftDeviceNotFound;
  else
    for (const auto& [h, index] : open)
      if (index == deviceIndex) status = ftDeviceNotOpened;
  std::string call = "Open(" + std::to_string(deviceIndex) + ")=" + std::to_string(status);
  if (status == ftOk) {
    // Numbers are not reused: open, close and open again gives h1, then h2, so a stale handle
    // stays invalid.
    handle = next_++;
    open[handle] = deviceIndex;
    call += " " + H(handle);
  }
  calls.push_back(call);
  return status;
}

int FakeFtdi::SetBaudRate(TFtHandle handle, int baudRate) {
  const int status = Status("SetBaudRate", handle);
  calls.push_back("SetBaudRate(" + H(handle) + "," + std::to_string(baudRate) + ")=" + std::to_string(status));
  return status;
}

int FakeFtdi::SetBitMode(TFtHandle handle, uint8_t pinMask, uint8_t mode) {
  const int status = Status("SetBitMode", handle);
  calls.push_back("SetBitMode(" + H(handle) + "," + Hex(pinMask) + "," + std::to_string(mode) +
                  ")=" + std::to_string(status));
  return status;
}

int FakeFtdi::Write(TFtHandle handle, const uint8_t* data, uint32_t count, uint32_t& written) {
  const int status = Status("Write", handle);
  std::string call = "Write(" + H(handle);
  for (uint32_t i = 0; i < count; ++i) call += "," + Hex(data[i]);
  calls.push_back(call + ")=" + std::to_string(status));
  // A short write returns `ftOk` with `written` 0; its bytes appear in `calls` but not in `bytes`.
  if (status == ftOk) {
    written = shortWrite ? 0 : count;
    if (!shortWrite)
      for (uint32_t i = 0; i < count; ++i) bytes.emplace_back(open.at(handle), data[i]);
  }
  return status;
}

int FakeFtdi::Close(TFtHandle handle) {
  int status = Status("Close", handle);
  // A close that fails leaves the device open.
  if (status == ftOk) open.erase(handle);
  calls.push_back("Close(" + H(handle) + ")=" + std::to_string(status));
  return status;
}

namespace {
void CopyTree(const QString& from, const QString& into) {
  const QDir base(from);
  QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString src = it.next();
    if (it.fileName() == QLatin1String(".keep")) continue;
    const QString dst = into + u'/' + base.relativeFilePath(src);
    // `QFile::copy` creates no folders, so the target's parent must exist first.
    QDir().mkpath(QFileInfo(dst).path());
    QFile::copy(src, dst);
  }
}

// One link per picture, not one for the folder: a test that takes a picture away removes
// its own link and leaves the shared picture to every other test.
void LinkEachFile(const QString& from, const QString& into) {
  QDir().mkpath(into);
  const QDir shared(from);
  for (const QString& name : shared.entryList(QDir::Files))
    if (!QFile::link(shared.absoluteFilePath(name), into + u'/' + name))
      ADD_FAILURE() << "cannot link " << name.toStdString() << " into " << into.toStdString();
}
}  // namespace

// The data folders as shipped (from the sources, so that files a run of the built program
// left behind never leak into a test), copied since tests write them; the pictures the build
// drew are only read, so every program folder shares them.
QString MakeProgramFolder(const QString& into) {
  CopyTree(QStringLiteral(ZYMATRON_SOURCE_DIR "/data"), into);
  LinkEachFile(QStringLiteral(ZYMATRON_PROGRAM_DIR "/Graphics"), into + QStringLiteral("/Graphics"));
  // The copy makes folders only for files it finds, so those without any are added here.
  for (const char* d : {"Setup", "Rezepte", "Temperatur", "Display", "Graphics", "log", "Digitemp", "Help"})
    QDir().mkpath(into + u'/' + QLatin1String(d));
  return into + u'/';
}

Kettle::Kettle(Mode mode) {
  appDir = MakeProgramFolder(dir.path());
  if (mode == NoWindow)
    windowless.emplace(platform());
  else
    Create(mode);
}

Platform Kettle::platform() {
  // These point into the fixture, so a window built from them must not outlive it.
  return Platform{&clock, &scheduler, &dialogs, &port, appDir, &fileDialogs, &launcher, &ftdi, &serial};
}

void Kettle::Create(Mode mode) {
  owned = std::make_unique<TForm1>(platform());
  form = owned.get();
  if (mode == Started || mode == Live) Dispatch([this] { form->FormCreate(); });
  if (mode == Started) form->Timer1->SetEnabled(false);
  if (mode == SetupLoaded) form->LoadSetupFile(path(QStringLiteral("Setup\\Setup.txt")));
}

// Destroys the window while the clock, scheduler and fakes it points to still exist.
Kettle::~Kettle() { owned.reset(); }

QString Kettle::path(const QString& relative) const {
  // Takes the program's own spelling: `Setup\Setup.txt` becomes `Setup/Setup.txt` after `appDir`,
  // which already ends in a slash.
  QString r = relative;
  r.replace(u'\\', u'/');
  return appDir + r;
}
