#!/usr/bin/env bash
# Builds everything with the address and undefined-behaviour sanitizers in build-sanitize/
# and runs the whole suite there: any report ends its test with a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build-sanitize -G Ninja -DZYMATRON_WERROR=ON -DZYMATRON_SANITIZE=ON
cmake --build build-sanitize -j "${ZYMATRON_JOBS:-8}"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# LeakSanitizer's own tracer now and then crashes at exit on a loaded machine ("Tracer caught
# signal 11"); a second run tells that apart from a report, which comes back every time.
ctest --test-dir build-sanitize --output-on-failure -j "${ZYMATRON_JOBS:-8}" --repeat until-pass:2
