// The log view on long logs: its cost must follow the chart width, not the log length. Each
// action runs on the shown window with the log tab selected and is timed until its painting
// has ended, which is what the brewer waits for. Logs of 86,400 rows (five days at 5 s,
// 3.3 MB) and 864,000 rows (33 MB) are generated here.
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
#include "platform/chart_view.h"
#include "platform/controls.h"
#include "platform/dispatch.h"
#include "platform/timer.h"

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTabBar>
#include <QTimer>
#include <array>
#include <fstream>
#include <functional>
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

// Counts the paint events that reach the objects it watches: the five charts, or with none
// given any widget, so that the loop below knows when the window has settled.
class Paints : public QObject {
public:
  explicit Paints(std::vector<QObject*> watched = {qApp}) : watched_(std::move(watched)) {
    for (QObject* o : watched_) o->installEventFilter(this);
  }
  ~Paints() override {
    for (QObject* o : watched_) o->removeEventFilter(this);
  }
  int count = 0;

protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++count;
    return false;
  }

private:
  std::vector<QObject*> watched_;
};

std::vector<QObject*> ChartViewports(TForm1& f) {
  std::vector<QObject*> out;
  for (TChartView* v : f.ChartViews) out.push_back(v->viewport());
  return out;
}

// Runs the event loop until nothing is left to paint: the scenes' queued updates, the
// layouts, the window's update request and the paints it brings, then a few rounds in which
// nothing more is painted.
void PaintPending() {
  Paints paints;
  for (int quiet = 0, seen = 0; quiet < 3;) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    quiet = paints.count == seen ? quiet + 1 : 0;
    seen = paints.count;
  }
}

// Milliseconds from the action to the end of the painting it causes.
template <class Action>
double UntilPainted(Action&& action) {
  QElapsedTimer t;
  t.start();
  action();
  PaintPending();
  return double(t.nsecsElapsed()) / 1e6;
}

long RssKb(const char* key = "VmRSS:");

// Drops the peak resident size to the present one, so that VmHWM then gives the peak of what
// follows.
void ResetPeakRss() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

// The program's window shown with its charts on screen, on the offscreen platform: the log
// tab selected with the shipped demo log drawn, and `rows` rows waiting as the demo log, so
// that the next visit of the tab with fewer than 10 rows in the table loads them.
struct ShownLogTab {
  explicit ShownLogTab(int rows) : f(*k.form) {
    UseLpt(f);
    f.resize(977, 632);
    f.show();
    f.PageControl1->UserSelect(f.TabSheet2);
    PaintPending();
    PutLog(k, rows);
  }
  // As a brewer's first visit of the tab with the long log: from another tab, the table as
  // the program starts with it.
  double FirstLoad() {
    f.PageControl1->UserSelect(f.TabSheet1);
    f.StringGrid1.SetRowCount(5);
    PaintPending();
    return UntilPainted([&] { f.PageControl1->UserSelect(f.TabSheet2); });
  }
  Kettle k{Kettle::Live};
  TForm1& f;
  Paints paints{ChartViewports(f)};
};

void FirstLoadUntilPainted(benchmark::State& state) {
  const int rows = int(state.range(0));
  double added = 0, peak = 0, slowest = 0;
  for (auto _ : state) {
    auto shown = std::make_unique<ShownLogTab>(rows);
    const long before = RssKb();
    ResetPeakRss();
    const int paints = shown->paints.count;
    const double ms = shown->FirstLoad();
    state.SetIterationTime(ms / 1e3);
    slowest = std::max(slowest, ms);
    added = std::max(added, (RssKb() - before) / 1024.0);
    peak = std::max(peak, (RssKb("VmHWM:") - before) / 1024.0);
    state.counters["chart_paints"] = shown->paints.count - paints;
    benchmark::DoNotOptimize(shown->f.Series1.Points().size());
  }
  // the most of any load: what the heap kept from one load may serve the next
  state.counters["slowest_ms"] = slowest;
  state.counters["added_MiB"] = added;
  state.counters["peak_added_MiB"] = peak;
}
BENCHMARK(FirstLoadUntilPainted)
    ->Arg(86400)
    ->Arg(864000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// Zoom in, scroll right, scroll left, zoom out, each until painted; the slowest beside the
// mean.
void ZoomAndScrollUntilPainted(benchmark::State& state) {
  ShownLogTab shown(86400);
  TForm1& f = shown.f;
  shown.FirstLoad();
  const std::array<TButton*, 4> steps{f.Button24, f.BitBtn14, f.BitBtn15, f.Button19};
  double slowest = 0;
  int i = 0;
  const int paints = shown.paints.count;
  for (auto _ : state) {
    TButton* b = steps[size_t(i++ % 4)];
    const double ms = UntilPainted([&] { b->Click(); });
    slowest = std::max(slowest, ms);
    state.SetIterationTime(ms / 1e3);
  }
  state.counters["slowest_ms"] = slowest;
  state.counters["chart_paints_per_step"] = double(shown.paints.count - paints) / i;
  state.SetLabel("per step, 86,400 rows");
}
BENCHMARK(ZoomAndScrollUntilPainted)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(16);

// The log tab shown again from the process tab with neither the table nor the window
// changed; the setup save every page change ends in is measured beside it.
void TabShownAgainUntilPainted(benchmark::State& state) {
  ShownLogTab shown(86400);
  TForm1& f = shown.f;
  shown.FirstLoad();
  double slowest = 0, away = 0;
  int paints = 0;
  for (auto _ : state) {
    away = std::max(away, UntilPainted([&] { f.PageControl1->UserSelect(f.TabSheet1); }));
    const int before = shown.paints.count;
    const double ms = UntilPainted([&] { f.PageControl1->UserSelect(f.TabSheet2); });
    paints += shown.paints.count - before;
    slowest = std::max(slowest, ms);
    state.SetIterationTime(ms / 1e3);
  }
  QElapsedTimer t;
  t.start();
  const int saves = 20;
  for (int i = 0; i < saves; ++i) f.ComboBox1Change();
  state.counters["setup_save_ms"] = double(t.nsecsElapsed()) / 1e6 / saves;
  state.counters["slowest_ms"] = slowest;
  state.counters["leaving_the_tab_ms"] = away;
  state.counters["chart_paints_per_visit"] = double(paints) / double(state.iterations());
}
BENCHMARK(TabShownAgainUntilPainted)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

// "Aktualisieren" during a logged run: a copy of the running log is loaded and drawn, here a
// 10-hour brew at 5 s, until painted.
void RunningLogRefreshUntilPainted(benchmark::State& state) {
  ShownLogTab shown(100);
  TForm1& f = shown.f;
  f.ProcessRunning = true;
  f.CheckBox32->SetChecked(true);
  f.LogFileName = shown.k.path(QStringLiteral("log\\log_Pils_01012000093000.log"));
  int rows = int(state.range(0)) - 60;
  for (auto _ : state) {
    // the run has gone on by a minute since the last refresh
    rows += 12;
    WriteFileBytes(f.LogFileName, BigLog(rows));
    state.SetIterationTime(UntilPainted([&] { f.Button18Click(); }) / 1e3);
  }
}
BENCHMARK(RunningLogRefreshUntilPainted)->Arg(7200)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

long RssKb(const char* wanted) {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == wanted) {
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
    PutLog(k, 86400);  // the bench's own copy of the log is not the program's memory
    const long idle = RssKb();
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

// A brewer's click at the middle of `at` within `w`: press and release through the event
// loop, as the window system delivers them.
void PostClick(QWidget* w, QRect at) {
  const QPointF p = QRectF(at).center();
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
    QCoreApplication::postEvent(
        w, new QMouseEvent(type, p, w->mapToGlobal(p), Qt::LeftButton,
                           type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
}

// With the real clock and the window shown: every 0.437 s (so that the clicks fall on every
// phase of the one-second tick) a brewer's click on the log tab (the first one loads the
// 86,400-row log), zoom in, scroll right, scroll left, zoom out and the process tab, while
// the one-second timers run; reports the longest lateness of a temperature tick (gap between
// two ticks less 1000 ms), and the longest the event loop was held, as a 10 ms timer sees it.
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
      f.resize(977, 632);
      f.show();
      f.PageControl1->SetActivePage(f.TabSheet1);
      RunEvents(300);
      std::vector<uint64_t> ticks;
      const auto tick = f.Timer1->OnTimer;
      f.Timer1->OnTimer = [&] {
        ticks.push_back(clock.Millis());
        tick();
      };
      QTabBar* tabs = f.PageControl1->tabBar();
      auto clickTab = [&](TTabSheet* page) { PostClick(tabs, tabs->tabRect(f.PageControl1->indexOf(page))); };
      auto clickButton = [](QWidget* b) { PostClick(b, b->rect()); };
      const std::array<std::function<void()>, 6> clicks{
          [&] { clickTab(f.TabSheet2); },   [&] { clickButton(f.Button24); }, [&] { clickButton(f.BitBtn14); },
          [&] { clickButton(f.BitBtn15); }, [&] { clickButton(f.Button19); }, [&] { clickTab(f.TabSheet1); }};
      size_t step = 0;
      QTimer driver;
      QObject::connect(&driver, &QTimer::timeout, [&] { clicks[step++ % clicks.size()](); });
      QElapsedTimer since;
      since.start();
      double held = 0;
      QTimer probe;
      QObject::connect(&probe, &QTimer::timeout, [&] {
        held = std::max(held, double(since.nsecsElapsed()) / 1e6 - 10);
        since.restart();
      });
      probe.setTimerType(Qt::PreciseTimer);
      probe.start(10);
      driver.start(437);
      RunEvents(20000);
      driver.stop();
      probe.stop();
      f.Timer1->OnTimer = tick;
      double late = 0;
      for (size_t i = 1; i < ticks.size(); ++i) late = std::max(late, double(ticks[i] - ticks[i - 1]) - 1000);
      state.counters["ticks"] = double(ticks.size());
      state.counters["longest_lateness_ms"] = late;
      state.counters["longest_held_ms"] = held;
      state.counters["rows_loaded"] = f.StringGrid1.RowCount();
    }
  }
}
BENCHMARK(TemperatureTickLateness)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
