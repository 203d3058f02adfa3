// The setup save runs on every page change and every keystroke on the settings tab: written
// beside the file, put on the disk, renamed over it and the folder put on the disk too. It
// must stay within a few milliseconds, a save that changes nothing included.
#include <benchmark/benchmark.h>

#include "kettle.h"

namespace {

// Every save writes the same bytes, as a page change does.
void BM_SetupSave_Unchanged(benchmark::State& state) {
  Kettle k;
  for (auto _ : state) k.form->SaveSetupAndApply();
}

// Every save writes other bytes, as typing on the settings tab does.
void BM_SetupSave_Changed(benchmark::State& state) {
  Kettle k;
  bool other = false;
  for (auto _ : state) {
    k.form->ComboBox8->SetText((other = !other) ? QStringLiteral("632") : QStringLiteral("888"));
    k.form->SaveSetupAndApply();
  }
}

}  // namespace

BENCHMARK(BM_SetupSave_Unchanged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetupSave_Changed)->Unit(benchmark::kMillisecond);
