// The log view on long logs: its cost must follow the chart width, not the log length.
// Logs of 86,400 rows (five days at 5 s, 3.3 MB) and 864,000 rows (33 MB) are generated here.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "form1.h"
#include "kettle.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/dispatch.h"
#include "platform/timer.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <fstream>
#include <string>

namespace {

// A run's log: 5 s rows from 01.01.2000 09:30:00, heating and stirrer pulsing, a slow rise.
QByteArray BigLog(int rows) {
  QByteArray out;
  out.reserve(qsizetype(rows) * 42);
  long long t = 9 * 3600 + 30 * 60;
  for (int i = 0; i < rows; ++i, t += 5) {
    const long long s = t % 86400;
    const QDate day = QDate(2000, 1, 1).addDays(t / 86400);
    char line[96];
    const double actual = 20 + (i % 8000) * 0.0075 + (i % 7) * 0.0625;
    const int target = 45 + (i / 8000) % 4 * 10;
    const int n = std::snprintf(line, sizeof line, "%02d.%02d.%04d;%02lld:%02lld:%02lld;%d;%d;0;%d;%g;%d;\r\n",
                                day.day(), day.month(), day.year(), s / 3600, s / 60 % 60, s % 60, (i / 6) % 3 != 0,
                                (i / 12) % 2, i % 8000 == 7999, actual, target);
    out.append(line, n);
  }
  return out;
}

// The demo log the refresh loads on the first visit: the big log.
void PutLog(Kettle& k, int rows) {
  static std::map<int, QByteArray> logs;
  if (!logs.contains(rows)) logs[rows] = BigLog(rows);
  WriteFileBytes(k.path(QStringLiteral("log\\Test-Log.log")), logs[rows]);
}

void UseLpt(TForm1& f) { f.ComboBox1->SetText(QStringLiteral("LPT")); }

void LoadAndDraw(benchmark::State& state) {
  const int rows = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto k = std::make_unique<Kettle>(Kettle::Live);
    UseLpt(*k->form);
    PutLog(*k, rows);
    k->form->StringGrid1.SetRowCount(1);  // fewer than 10 rows: the refresh loads the demo log
    state.ResumeTiming();
    k->form->PageControl1Change();
    benchmark::DoNotOptimize(k->form->Series1.Points().size());
    state.PauseTiming();
    k.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(LoadAndDraw)->Arg(86400)->Arg(864000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Zoom in, scroll right, scroll left, zoom out: each step on its own.
void ZoomAndScroll(benchmark::State& state) {
  Kettle k(Kettle::Live);
  UseLpt(*k.form);
  PutLog(k, 86400);
  TForm1& f = *k.form;
  f.PageControl1Change();
  f.Button24->Click();
  int i = 0;
  for (auto _ : state) {
    switch (i++ % 4) {
      case 0:
        f.BitBtn14->Click();
        break;
      case 1:
        f.BitBtn15->Click();
        break;
      case 2:
        f.Button19->Click();
        break;
      case 3:
        f.Button24->Click();
        break;
    }
  }
  state.SetLabel("per step, 86,400 rows");
}
BENCHMARK(ZoomAndScroll)->Unit(benchmark::kMillisecond)->Iterations(8);

// A page change with neither the table nor the window changed, with the LPT interface; the
// setup save it ends in is measured beside it.
void PageChangeNothingChanged(benchmark::State& state) {
  Kettle k(Kettle::Live);
  TForm1& f = *k.form;
  UseLpt(f);
  PutLog(k, 86400);
  f.PageControl1Change();
  for (auto _ : state) f.PageControl1Change();
  QElapsedTimer t;
  t.start();
  const int saves = 20;
  for (int i = 0; i < saves; ++i) f.ComboBox1Change();
  state.counters["setup_save_ms"] = double(t.nsecsElapsed()) / 1e6 / saves;
}
BENCHMARK(PageChangeNothingChanged)->Unit(benchmark::kMillisecond)->Iterations(5);

// The AutoUpdate refresh during a logged run: a copy of the running log is loaded and drawn,
// here a 10-hour brew at 5 s.
void RunningLogRefresh(benchmark::State& state) {
  Kettle k(Kettle::Live);
  TForm1& f = *k.form;
  UseLpt(f);
  f.ProcessRunning = true;
  f.CheckBox32->SetChecked(true);
  f.LogFileName = k.path(QStringLiteral("log\\log_Pils_01012000093000.log"));
  WriteFileBytes(f.LogFileName, BigLog(int(state.range(0))));
  for (auto _ : state) f.PageControl1Change();
}
BENCHMARK(RunningLogRefresh)->Arg(7200)->Unit(benchmark::kMillisecond)->Iterations(5);

long RssKb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == "VmRSS:") {
      status >> value;
      return value;
    }
    status.ignore(1 << 10, '\n');
  }
  return 0;
}

void RunEvents(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Memory of the shown window with its event loop running, idle and after four redraws of the
// 86,400-row log (the load with the first of them).
void MemoryAfterFourRedraws(benchmark::State& state) {
  for (auto _ : state) {
    Kettle k(Kettle::Live);
    TForm1& f = *k.form;
    UseLpt(f);
    f.show();
    f.PageControl1->UserSelect(f.TabSheet2);  // the tab shown, with the shipped demo log
    RunEvents(300);
    BigLog(1);
    const long idle = RssKb();
    PutLog(k, 86400);
    f.StringGrid1.SetRowCount(1);
    f.PageControl1Change();
    RunEvents(100);
    f.Button24->Click();
    RunEvents(100);
    f.BitBtn14->Click();
    RunEvents(100);
    f.PageControl1Change();
    RunEvents(300);
    state.counters["idle_MB"] = idle / 1024.0;
    state.counters["above_idle_MB"] = (RssKb() - idle) / 1024.0;
  }
}
BENCHMARK(MemoryAfterFourRedraws)->Unit(benchmark::kMillisecond)->Iterations(1);

// With the real clock: the one-second timers run while the refresh is driven every 2.5 s
// (the first loading the 86,400-row log) and a zoom or scroll step every 0.5 s between;
// reports the longest lateness of a temperature tick (gap between two ticks less 1000 ms).
void TemperatureTickLateness(benchmark::State& state) {
  for (auto _ : state) {
    QTemporaryDir dir;
    const QString appDir = MakeProgramFolder(dir.path());
    SystemClock clock;
    Scheduler scheduler(clock);
    ScriptedDialogs dialogs(scheduler);
    ScriptedFileDialogs fileDialogs(scheduler);
    FakePort port;
    FakeLauncher launcher;
    FakeFtdi ftdi;
    TBlockSerial serial;
    {
      TForm1 f(Platform{&clock, &scheduler, &dialogs, &port, appDir, &fileDialogs, &launcher, &ftdi, &serial});
      Dispatch([&f] { f.FormCreate(); });
      f.ComboBox1->SetText(QStringLiteral("LPT"));
      WriteFileBytes(QDir(appDir).filePath(QStringLiteral("log/Test-Log.log")), BigLog(86400));
      f.show();
      std::vector<uint64_t> ticks;
      const auto tick = f.Timer1->OnTimer;
      f.Timer1->OnTimer = [&] {
        ticks.push_back(clock.Millis());
        tick();
      };
      int step = 0;
      double longestStep = 0;
      QTimer driver;
      QObject::connect(&driver, &QTimer::timeout, [&] {
        QElapsedTimer took;
        took.start();
        Dispatch([&] {
          switch (step++ % 5) {
            case 0:
              f.PageControl1Change();
              break;
            case 1:
              f.Button24->Click();
              break;
            case 2:
              f.BitBtn14->Click();
              break;
            case 3:
              f.BitBtn15->Click();
              break;
            case 4:
              f.Button19->Click();
              break;
          }
        });
        longestStep = std::max(longestStep, double(took.nsecsElapsed()) / 1e6);
      });
      f.StringGrid1.SetRowCount(1);
      driver.start(500);
      RunEvents(20000);
      driver.stop();
      f.Timer1->OnTimer = tick;
      double late = 0;
      for (size_t i = 1; i < ticks.size(); ++i) late = std::max(late, double(ticks[i] - ticks[i - 1]) - 1000);
      state.counters["ticks"] = double(ticks.size());
      state.counters["longest_lateness_ms"] = late;
      state.counters["longest_step_ms"] = longestStep;
    }
  }
}
BENCHMARK(TemperatureTickLateness)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
