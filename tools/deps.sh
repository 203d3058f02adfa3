#!/usr/bin/env bash
# Installs the Debian packages Zymatron needs, only those that are missing: on a machine that
# has them all it runs no apt-get. Real package names only (a virtual one never shows as
# installed). "--with-xvfb" adds the X server for screenshots; further arguments name more
# packages, as the checks under tools/ need.
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-translations-l10n
  libftdi1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-dseg
  digitemp strace poppler-utils
)
for arg in "$@"; do
  case "$arg" in
    --with-xvfb) packages+=(xvfb xauth) ;;
    *) packages+=("$arg") ;;
  esac
done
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
