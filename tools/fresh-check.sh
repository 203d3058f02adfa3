#!/usr/bin/env bash
# Runs the README's two commands as a new user would, on a minimal Debian 12 root made here:
# ./run.sh until the program it installed into the root's ~/Zymatron writes its status file,
# and none of the test packages installed; ./test.sh twice (the second must install and build
# nothing); ./run.sh again, which must build nothing and keep the brewer's files. SIGTERM
# must end the program cleanly each time.
#
# Needs root (mmdebstrap, mount, chroot). The root (kept only after a failure) and the log
# live under FRESH_CHECK_DIR (default: a folder under /tmp named after this checkout, outside
# the sources, so that no tool walking the sources meets the binds). FRESH_CHECK_SOURCE names
# the repository to clone (default: this one), FRESH_CHECK_COMMIT the commit (default: HEAD).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
source_repo=${FRESH_CHECK_SOURCE:-$here}
commit=$(git -C "$source_repo" rev-parse --verify "${FRESH_CHECK_COMMIT:-HEAD}^{commit}")
work=${FRESH_CHECK_DIR:-${TMPDIR:-/tmp}/zymatron-fresh-check-$(printf '%s' "$here" | md5sum | cut -c1-8)}
root=$work/root
log=$work/fresh-check.log
checkout=/zymatron  # inside the root

if [ "$(id -u)" -ne 0 ]; then
  exec sudo --preserve-env=FRESH_CHECK_SOURCE,FRESH_CHECK_COMMIT,FRESH_CHECK_DIR "$0" "$@"
fi

mkdir -p "$work"
work=$(cd "$work" && pwd)
root=$work/root
log=$work/fresh-check.log
: >"$log"

say() { echo "fresh-check: $*" | tee -a "$log"; }

# Mount points at or below the root, deepest first, decoded from /proc/mounts' octal escapes.
mounts_in_root() {
  local target
  while read -r _ target _; do
    target=$(printf '%b' "$target")
    case "$target" in "$root" | "$root"/*) echo "$target" ;; esac
  done </proc/mounts | sort -r
}

# Processes of an earlier or this run still living inside the root hold its mounts busy.
end_processes_in_root() {
  local p pid found=0
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] || continue
    pid=${p#/proc/}
    kill -KILL "$pid" 2>/dev/null && found=1
  done
  # Let the kernel reap them before the mounts are released.
  [ "$found" -eq 0 ] || sleep 1
}

unmount_all() {
  local m
  end_processes_in_root
  while read -r m; do
    umount "$m" 2>/dev/null || umount --lazy "$m" 2>/dev/null || true
  done < <(mounts_in_root)
}

# Removes the root only when nothing of the host is mounted into it any more.
remove_root() {
  [ -e "$root" ] || return 0
  unmount_all
  if [ -n "$(mounts_in_root)" ]; then
    say "still mounted into $root, not removing it:"
    mounts_in_root | tee -a "$log"
    return 1
  fi
  rm -rf --one-file-system "$root"
}

failed() {
  local step=$1
  # Name the step of ./test.sh that stopped, as its tools print it.
  if [ "$step" = "./test.sh" ] || [ "$step" = "./test.sh (second run)" ]; then
    if grep -q -- "-- Configuring incomplete" "$log"; then step="$step: configure"
    elif grep -q "^FAILED: \|ninja: build stopped" "$log"; then step="$step: build"
    elif grep -q "tests failed out of" "$log"; then step="$step: tests"
    fi
  fi
  echo "----- last lines of $log -----"
  tail -n 40 "$log"
  echo "fresh-check: FAILED at $step; log: $log"
  exit 1
}

# The step running now, in the background of this script (see in_background).
step_pid=
on_exit() {
  [ -z "$step_pid" ] || kill -TERM "$step_pid" 2>/dev/null || true
  unmount_all
}
trap on_exit EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# A clean environment inside the root, as a fresh login has.
in_root=(chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb
         PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)

# In the background, so that a signal to this script runs its traps at once.
in_background() {
  local code=0
  "$@" &
  step_pid=$!
  wait "$step_pid" || code=$?
  step_pid=
  return "$code"
}
run_in_root() { in_background "${in_root[@]}" "$@"; }

step_start=$SECONDS
stage() {
  say "$1 ($((SECONDS - step_start)) s since start)"
}

command -v mmdebstrap >/dev/null || {
  say "installing mmdebstrap"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends mmdebstrap >>"$log" 2>&1 ||
    { apt-get update -q >>"$log" 2>&1 && DEBIAN_FRONTEND=noninteractive \
      apt-get install -y -q --no-install-recommends mmdebstrap >>"$log" 2>&1; } || failed "installing mmdebstrap"
}

# The host's active apt sources are the mirrors, so the root fetches from where the host does.
mirrors=()
[ -f /etc/apt/sources.list ] && grep -q '^[[:space:]]*deb' /etc/apt/sources.list && mirrors+=(/etc/apt/sources.list)
for f in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && mirrors+=("$f")
done
[ ${#mirrors[@]} -gt 0 ] || { say "no active apt source on this host"; failed "finding apt sources"; }
include=()
grep -q 'https://' "${mirrors[@]}" && include=(--include=ca-certificates)

remove_root || failed "removing the old root"
stage "making a minimal Debian 12 root in $root"
in_background mmdebstrap --variant=apt "${include[@]}" bookworm "$root" "${mirrors[@]}" >>"$log" 2>&1 || failed "mmdebstrap"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"

stage "cloning $commit"
git clone -q --no-hardlinks "$source_repo" "$root$checkout" >>"$log" 2>&1 || failed "git clone"
git -C "$root$checkout" checkout -q --detach "$commit" >>"$log" 2>&1 || failed "git checkout"

for m in proc sys dev dev/pts; do
  mount --bind "/$m" "$root/$m" || failed "mounting /$m"
done

# ./run.sh in the background until the program it started writes its status file in the
# program folder, then SIGTERM, which must end it cleanly. $1 names the step, $2 its log.
program_folder=$root/root/Zymatron
run_until_status() {
  local step=$1 out=$2 status=$program_folder/Display/display.txt program code=0 deadline
  rm -f "$status"
  "${in_root[@]}" QT_QPA_PLATFORM=offscreen bash -c "cd $checkout && exec ./run.sh" >"$out" 2>&1 &
  program=$!  # chroot, env, bash and run.sh exec one another, so this pid ends as the program itself
  deadline=$((SECONDS + 1200))
  until [ -e "$status" ]; do
    kill -0 "$program" 2>/dev/null || { wait "$program" || true; cat "$out" >>"$log"; failed "$step, which ended before it wrote its status file"; }
    [ "$SECONDS" -lt "$deadline" ] || { cat "$out" >>"$log"; failed "$step, which wrote no status file within 1200 s"; }
    sleep 0.2
  done
  kill -TERM "$program"
  deadline=$((SECONDS + 30))
  while kill -0 "$program" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.2; done
  cat "$out" >>"$log"
  if kill -0 "$program" 2>/dev/null; then
    kill -KILL "$program"
    failed "$step: SIGTERM, which did not end the program within 30 s"
  fi
  wait "$program" || code=$?
  [ "$code" -eq 0 ] || failed "$step: SIGTERM, after which the program exited with status $code"
}

# Whether a command's output says its build had nothing to do.
built_nothing() { grep -q '^ninja: no work to do\.' "$1"; }

stage "./run.sh until it writes its status file in ~/Zymatron"
run_until_status "./run.sh" "$work/run.log"
[ -x "$program_folder/Zymatron" ] || failed "./run.sh, which installed no program into ~/Zymatron"
[ -f "$root/root/.local/share/applications/Zymatron.desktop" ] || failed "./run.sh, which wrote no menu entry"

stage "none of the test packages installed by ./run.sh"
run_packages=$("$root$checkout/tools/deps.sh" --list)
installed_test_packages=()
while read -r p; do
  grep -qx -- "$p" <<<"$run_packages" && continue
  chroot "$root" dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" &&
    installed_test_packages+=("$p")
done < <("$root$checkout/tools/deps.sh" --tests --list)
if [ ${#installed_test_packages[@]} -gt 0 ]; then
  say "test packages in the root after ./run.sh: ${installed_test_packages[*]}"
  failed "./run.sh, which installed test packages"
fi

# What a brewer does before the next update: a recipe of their own, a sample deleted.
printf 'Frisch\r\n' >"$program_folder/Rezepte/Frisch.rzt"
rm -f "$program_folder/Rezepte/Weizen.rzt"

stage "./test.sh"
run_in_root bash -c "cd $checkout && ./test.sh" >>"$log" 2>&1 || failed "./test.sh"

stage "./test.sh again"
second=$work/second-run.log
run_in_root bash -c "cd $checkout && ./test.sh" >"$second" 2>&1 || { cat "$second" >>"$log"; failed "./test.sh (second run)"; }
cat "$second" >>"$log"
if grep -q '^Installing:' "$second"; then
  grep '^Installing:' "$second" | tee -a "$log"
  failed "the second ./test.sh, which installed packages again"
fi
built_nothing "$second" || failed "the second ./test.sh, which built again"

stage "./run.sh again"
run_until_status "./run.sh (after ./test.sh)" "$work/run-again.log"
built_nothing "$work/run-again.log" || failed "the second ./run.sh, which built again after ./test.sh"
[ "$(cat "$program_folder/Rezepte/Frisch.rzt")" = $'Frisch\r' ] || failed "the second ./run.sh, which changed the brewer's recipe"
[ ! -e "$program_folder/Rezepte/Weizen.rzt" ] || failed "the second ./run.sh, which brought a deleted sample back"

# A root that passed is of no more use; one that failed stays for a look until the next run.
remove_root || failed "removing the root"
stage "passed; log: $log"
