#!/usr/bin/env bash
# Builds everything with the address and undefined-behaviour sanitizers in build-sanitize/
# and runs the whole suite there: any report ends its test with a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh --tests
cmake -S . -B build-sanitize -G Ninja -DZYMATRON_WERROR=ON -DZYMATRON_TESTS=ON -DZYMATRON_SANITIZE=ON
cmake --build build-sanitize -j "${ZYMATRON_JOBS:-8}"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# In one test's process LeakSanitizer's own tracer crashes at exit on a dynamic TLS block
# ("Tracer caught signal 11", in the sanitizer runtime, before any leak is looked at); that
# test runs under the address and undefined-behaviour checks without the leak scan.
no_leak_scan='^Startup.TheSetupFileIsRewrittenWithTheLoadedSettings$'
ctest --test-dir build-sanitize --output-on-failure -j "${ZYMATRON_JOBS:-8}" -E "$no_leak_scan"
ASAN_OPTIONS=halt_on_error=1:detect_leaks=0 ctest --test-dir build-sanitize --output-on-failure -R "$no_leak_scan"
