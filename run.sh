#!/usr/bin/env bash
# Installs what the program needs, builds it in build-run/, installs its program folder and
# starts Zymatron from there. The folder is ~/Zymatron, or the one named by the argument or by
# ZYMATRON_FOLDER; an update keeps the brewer's recipes, logs, settings and sensor scripts.
# Usage: ./run.sh [FOLDER]
set -euo pipefail
[ $# -le 1 ] || { echo "usage: ./run.sh [FOLDER]" >&2; exit 2; }
folder=${1:-${ZYMATRON_FOLDER:-${HOME:?HOME is not set}/Zymatron}}
case "$folder" in
  /*) ;;
  *) folder=$PWD/$folder ;;
esac
cd "$(dirname "$0")"
tools/deps.sh
cmake -S . -B build-run -G Ninja -DZYMATRON_WERROR=OFF -DZYMATRON_TESTS=OFF
cmake --build build-run
cmake --install build-run --prefix "$folder"
echo "Zymatron is installed in $folder; the menu shows it as \"Zymatron\"."
cd "$folder"
exec ./Zymatron
