#pragma once
// TForm1 in a fresh program folder with the virtual clock, scripted dialogs and recording
// fakes, driven as a brewer would.
#include <QTemporaryDir>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "form1.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/file_dialogs.h"
#include "platform/launcher.h"
#include "platform/ftdi.h"
#include "platform/port_output.h"
#include "platform/serial.h"
#include "platform/timer.h"

using namespace std::chrono_literals;

class ScriptedDialogs : public DialogService {
public:
  struct Shown {
    DialogRequest request;
    int answer;
  };
  explicit ScriptedDialogs(Scheduler& s) : scheduler_(s) {}
  // The next dialog is answered with `result` after staying open for `open` of virtual time.
  void Answer(int result, std::chrono::milliseconds open = 0ms) { script_.push_back({result, open}); }
  int Show(const DialogRequest& request) override;
  // Texts of every dialog shown so far, in order.
  std::vector<QString> Texts() const;
  // Texts of the error boxes among them.
  std::vector<QString> ErrorBoxTexts() const;
  std::vector<Shown> shown;
  std::function<void(const DialogRequest&)> onShow;  // runs while the dialog is "open"
  bool open = false;

private:
  struct Step {
    int result;
    std::chrono::milliseconds open;
  };
  Scheduler& scheduler_;
  std::deque<Step> script_;
};

// The open, save and print dialogs: each opens at (0, 0), stays open for a scripted span of
// virtual time, during which the timers fire and may move it, and then answers from the script.
class ScriptedFileDialogs : public FileDialogs {
public:
  struct Move {
    uint64_t afterMs;  // virtual time since the dialog showed
    int x, y;
  };
  struct Shown {
    Request request;
    std::vector<Move> moves;
  };
  explicit ScriptedFileDialogs(Scheduler& s) : scheduler_(s) {}
  // The next dialog answers with `path` (nothing: cancelled) after staying open for `open`.
  void Answer(std::optional<QString> path, std::chrono::milliseconds open = 100ms) {
    script_.push_back({std::move(path), open});
  }
  std::optional<QString> Execute(const Request& request, const std::function<void()>& onShow) override;
  void Move(Kind kind, int x, int y) override;
  std::vector<Shown> shown;
  std::vector<Kind> movesOfClosed;  // moves asked for a dialog that was not open, in order

private:
  struct Step {
    std::optional<QString> path;
    std::chrono::milliseconds open;
  };
  Scheduler& scheduler_;
  std::deque<Step> script_;
  std::optional<Kind> open_;
  uint64_t shownAt_ = 0;
};

class FakePort : public PortOutput {
public:
  struct Write {
    uint16_t port;
    uint8_t value;
  };
  bool Out32(uint16_t port, uint8_t value) override {
    writes.push_back({port, value});
    return reaches;
  }
  bool reaches = true;  // false: no driver reaches the port
  std::vector<Write> writes;
};

// Records every file it is asked to run; `starts` decides whether the start succeeds, and
// `onRun` runs while the call is in progress (as a timer would under a modal message).
class FakeLauncher : public ProcessLauncher {
public:
  struct Call {
    QString file;
    QString workingDir;
    ShowMode mode;
  };
  bool Run(const QString& file, const QString& workingDir, ShowMode mode) override {
    runs.push_back({file, workingDir, mode});
    if (onRun) onRun(runs.back());
    return starts(file);
  }
  std::vector<QString> Files() const {
    std::vector<QString> files;
    for (const Call& c : runs) files.push_back(c.file);
    return files;
  }
  std::vector<Call> runs;
  std::function<bool(const QString& file)> starts = [](const QString&) { return true; };
  std::function<void(const Call&)> onRun;
};

// A file's bytes, or "<missing>" when it cannot be read.
QByteArray FileBytes(const QString& path);
// Replaces a file's content; fails the test when it cannot be written.
void WriteFileBytes(const QString& path, const QByteArray& bytes);

// FTDI chips by device index. Records every call as text, such as "Open(0)=0 h1" or
// "Write(h1,0x02)=0"; a board opened and not closed cannot be opened again, as with a real one.
class FakeFtdi : public Ftdi {
public:
  int Open(int deviceIndex, TFtHandle& handle) override;
  int SetBaudRate(TFtHandle handle, int baudRate) override;
  int SetBitMode(TFtHandle handle, uint8_t pinMask, uint8_t mode) override;
  int Write(TFtHandle handle, const uint8_t* data, uint32_t count, uint32_t& written) override;
  int Close(TFtHandle handle) override;

  std::set<int> boards;                // device indices of the boards plugged in
  std::map<std::string, int> failing;  // operation name ("Open", "Write", ...) -> status it returns
  bool shortWrite = false;             // Write succeeds but writes nothing
  std::vector<std::string> calls;
  std::vector<std::pair<int, uint8_t>> bytes;  // (device index, byte) that reached a board
  std::map<TFtHandle, int> open;               // handle -> device index

private:
  int Status(const std::string& op, TFtHandle handle) const;
  TFtHandle next_ = 1;
};

// Only the clock, the timers and the dialogs of a program, for tests of those alone.
inline Platform TimerServices(Clock& clock, Scheduler& scheduler, DialogService& dialogs) {
  Platform p;
  p.clock = &clock;
  p.scheduler = &scheduler;
  p.dialogs = &dialogs;
  return p;
}

// A program folder (without the binary) in a fresh temporary folder: its own copy of the
// data files, and the pictures linked one by one to the build's, which no test writes.
QString MakeProgramFolder(const QString& into);

struct Kettle {
  // Started: the window as start-up leaves it, but with the temperature tick held, so that a
  // test sets ActualTemperature itself or switches Timer1 on and writes the sensor file;
  // FormOnly: the window with its form defaults; Live: exactly as the program comes up;
  // SetupLoaded: the window with only the setup file loaded (the settings controls hold
  // usable values), before any temperature was read.
  enum Mode { Started, FormOnly, NoWindow, Live, SetupLoaded };
  explicit Kettle(Mode mode = Started);
  ~Kettle();
  void Create(Mode mode = Started);  // builds the main window
  void advance(std::chrono::milliseconds ms) { scheduler.Advance(static_cast<uint64_t>(ms.count())); }
  QString path(const QString& relative) const;  // a real path under the program folder
  Platform platform();                          // the fakes below as the services of a window

  QTemporaryDir dir;
  QString appDir;
  VirtualClock clock;
  Scheduler scheduler{clock};
  ScriptedDialogs dialogs{scheduler};
  ScriptedFileDialogs fileDialogs{scheduler};
  FakePort port;
  FakeLauncher launcher;
  FakeFtdi ftdi;        // no board plugged in until a test adds one
  TBlockSerial serial;  // the real port class; tests give it a pseudo-terminal
  // Without a window the fixture itself puts the fakes into the application object.
  std::optional<ApplicationScope> windowless;
  std::unique_ptr<TForm1> owned;
  TForm1* form = nullptr;
};
