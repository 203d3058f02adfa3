#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer in build-fuzz/ and runs one for SECONDS.
# Targets: the names of tests/fuzz/fuzz_*.cpp without "fuzz_" (setup_file, sensor_file, ...).
# New inputs go to build-fuzz/corpus/TARGET, a crashing one to build-fuzz/crashes/TARGET/.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: tools/fuzz.sh TARGET SECONDS}
seconds=${2:?usage: tools/fuzz.sh TARGET SECONDS}
[ -f "tests/fuzz/fuzz_$target.cpp" ] || { echo "no fuzz target $target in tests/fuzz" >&2; exit 2; }

# The fuzzer and sanitizer runtimes come only as a recommendation of clang, so both are named.
tools/deps.sh --tests clang-14 libclang-rt-14-dev
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DZYMATRON_FUZZ=ON -DZYMATRON_WERROR=OFF >/dev/null
cmake --build build-fuzz -j "${ZYMATRON_JOBS:-8}" --target fuzz_targets

# Seeds: the shipped samples of that file, and our own small ones.
seeds=()
case "$target" in
  setup_file) seeds+=(data/Setup) ;;
  settings_round_trip) seeds+=(data/Rezepte) ;;
esac
[ -d "tests/fuzz/corpus/$target" ] && seeds+=("tests/fuzz/corpus/$target")

corpus=build-fuzz/corpus/$target
crashes=build-fuzz/crashes/$target
mkdir -p "$corpus" "$crashes"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/tests/fuzz/lsan.supp:print_suppressions=0
exec "build-fuzz/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
  -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" "${seeds[@]}"
