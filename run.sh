#!/usr/bin/env bash
# Installs what is missing, builds, and starts Zymatron from its program folder build/Zymatron/.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
cmake -S . -B build -G Ninja -DZYMATRON_WERROR=OFF
cmake --build build
exec build/Zymatron/Zymatron "$@"
