#!/usr/bin/env bash
# Idle cost of the program: default setup, no run, on a virtual X display. Reports the CPU
# share (utime + stime from /proc over the measured span) and the resident memory.
# Usage: bench/idle_cpu.sh [build folder] [seconds]
set -euo pipefail
build=${1:-build}
span=${2:-30}
program="$build/Zymatron"
[ -x "$program/Zymatron" ] || { echo "no program in $program" >&2; exit 1; }
work=$(mktemp -d)
cleanup() {
  if [ -n "${app:-}" ]; then kill "$app" 2>/dev/null || true; wait "$app" 2>/dev/null || true; fi
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp -r "$program" "$work/Zymatron"
exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null & echo "pid $!"; wait)
read -r _ xvfb <&3
read -r display <&3
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$work/Zymatron/Zymatron" >/dev/null 2>&1 &
app=$!
sleep 5  # start-up, then idle
ticks() { awk '{print $14 + $15}' "/proc/$app/stat"; }
before=$(ticks)
sleep "$span"
after=$(ticks)
hz=$(getconf CLK_TCK)
rss=$(awk '/VmRSS/ {print $2}' "/proc/$app/status")
awk -v d=$((after - before)) -v hz="$hz" -v s="$span" -v rss="$rss" \
  'BEGIN { printf "idle CPU %.3f %% over %d s (%d ticks of 1/%d s), RSS %.1f MB\n", d / hz / s * 100, s, d, hz, rss / 1024 }'
