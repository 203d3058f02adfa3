#!/usr/bin/env bash
# Installs the Debian packages Zymatron needs, only those that are missing: on a machine that
# has them all it runs no apt-get. Real package names only (a virtual one never shows as
# installed).
#   tools/deps.sh             what building and running the program needs (./run.sh)
#   tools/deps.sh --tests     that and the test frameworks and tools (./test.sh)
#   --with-xvfb               adds the X server for screenshots
#   --list                    prints the packages asked for, one a line, and installs nothing
# Further arguments name more packages, as the checks under tools/ need.
set -euo pipefail
run_packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-translations-l10n
  libftdi1-dev
  fonts-dejavu-core fonts-dseg fonts-liberation2
  digitemp
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  strace poppler-utils desktop-file-utils
)
packages=("${run_packages[@]}")
list=false
for arg in "$@"; do
  case "$arg" in
    --tests) packages+=("${test_packages[@]}") ;;
    --with-xvfb) packages+=(xvfb xauth) ;;
    --list) list=true ;;
    *) packages+=("$arg") ;;
  esac
done
if $list; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
