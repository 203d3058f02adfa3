#!/usr/bin/env bash
# Installs what is missing (the test frameworks and tools included), builds the program, the
# tests and the benchmarks in build/, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh --tests --with-xvfb  # the test of a lost display ends an X server of its own
cmake -S . -B build -G Ninja -DZYMATRON_WERROR=ON -DZYMATRON_TESTS=ON
cmake --build build
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)"
