// A mash of several hours in virtual time: it should take well under a second of wall time.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "rest_helpers.h"

namespace {

void LongMash(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Kettle k;
    TForm1& f = *k.form;
    const char* rests[][2] = {{"45", "20"}, {"55", "30"}, {"63", "60"}, {"72", "45"}, {"78", "15"}};
    for (int i = 1; i <= 5; ++i) {
      SetRest(f, i, rests[i - 1][0], rests[i - 1][1]);
      SetStirrer(f, i, "30", "90");
    }
    PickStartMode(f, "Temperaturunabhängig");
    state.ResumeTiming();
    f.BitBtn1->Click();
    k.advance(std::chrono::minutes(175));
    benchmark::DoNotOptimize(f.AllRestsDone);
  }
}
BENCHMARK(LongMash)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
