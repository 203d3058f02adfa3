#!/usr/bin/env bash
# Installs what is missing, builds, and starts Zymatron from its program folder build/Zymatron/.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
# A folder the tests have configured is used as it is, so switching between the two commands
# never rebuilds everything.
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DZYMATRON_WERROR=OFF
cmake --build build
exec build/Zymatron/Zymatron "$@"
