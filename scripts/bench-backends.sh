#!/usr/bin/env bash
# Start-up time and idle CPU of the two backends, for a program binary that
# is already built (it builds nothing).
#
# Usage: scripts/bench-backends.sh [PROGRAM] [IDLE_SECONDS] [RUNS]
#   PROGRAM       default build/bin/menu
#   IDLE_SECONDS  how long the idle CPU is measured (default 10)
#   RUNS          start-ups timed per backend (default 5)
# PARTA_DRIVES and other PARTA_* settings in the environment pass through.
#
# Window backend: runs under its own Xvfb (Debian package xvfb). The start-up
# figure is the time from starting the process until the window shows its
# first frame: the window host appends "first-frame MS" (MS since the process
# started, from /proc, in 10 ms steps) to the file named by PARTA_FRAME_LOG;
# the script also times the line's arrival itself. The idle figure is the
# program's user + system CPU time (/proc/PID/stat) while it waits for a key.
#
# Headless backend: the start-up figure is the time until the snapshot of the
# key script "snap:first Esc" is written. A headless program never idles: a
# blocking read on an exhausted key script ends it.
set -euo pipefail
cd "$(dirname "$0")/.."

program=${1:-build/bin/menu}
idle_seconds=${2:-10}
runs=${3:-5}
if [ ! -x "$program" ]; then
  echo "No program binary at $program: build first (cmake --build build)." >&2
  exit 1
fi
program=$(realpath "$program")

work=$(mktemp -d)
xvfb_pid=""
program_pid=""
cleanup() {
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

now_ms() { date +%s%3N; }

# utime + stime in clock ticks (fields 14 and 15; the name in field 2 may hold spaces).
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }

# Waits up to 10 s for a file to exist and be non-empty; fails otherwise.
wait_for_file() {
  local deadline=$(($(now_ms) + 10000))
  until [ -s "$1" ]; do
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.005
  done
}

# Median and minimum of the numbers given.
summary() {
  printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { printf "median %d ms (min %d ms)", v[int((NR + 1) / 2)], v[1] }'
}

echo "program: $program"

# --- window backend under Xvfb ---------------------------------------------
echo "window backend:"
if ! command -v Xvfb >/dev/null; then
  echo "  skipped: Xvfb is not installed (Debian package xvfb)"
else
  display=""
  for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=$n; break; fi
  done
  [ -n "$display" ] || { echo "  skipped: no free X display number" >&2; exit 1; }
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  deadline=$(($(now_ms) + 10000))
  until [ -S "/tmp/.X11-unix/X$display" ]; do
    if [ "$(now_ms)" -ge "$deadline" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
      echo "  Xvfb did not start:" >&2
      cat "$work/xvfb.log" >&2
      exit 1
    fi
    sleep 0.01
  done
  echo "  display: Xvfb :$display, 1280x1024x24"

  outside=() inside=()
  for run in $(seq 1 "$runs"); do
    log="$work/frame-$run.log"
    mkdir -p "$work/window-$run"
    start=$(now_ms)
    (cd "$work/window-$run" &&
      exec env DISPLAY=":$display" PARTA_BACKEND=window PARTA_FRAME_LOG="$log" \
        XDG_DATA_HOME="$work/data" "$program") >"$work/window-$run.out" 2>&1 &
    program_pid=$!
    if ! wait_for_file "$log"; then
      echo "  no first frame within 10 s; the program said:" >&2
      cat "$work/window-$run.out" >&2
      exit 1
    fi
    outside+=($(($(now_ms) - start)))
    inside+=("$(awk '/^first-frame/ { print $2; exit }' "$log")")
    if [ "$run" -eq "$runs" ]; then
      sleep 1  # let start-up work settle before measuring the wait
      before=$(cpu_ticks "$program_pid")
      sleep "$idle_seconds"
      after=$(cpu_ticks "$program_pid")
      idle=$(awk -v a="$before" -v b="$after" -v t="$(getconf CLK_TCK)" -v s="$idle_seconds" \
        'BEGIN { printf "%.2f", (b - a) * 100 / t / s }')
    fi
    kill -TERM "$program_pid"  # SDL turns it into closing the window
    wait "$program_pid" 2>/dev/null || true
    program_pid=""
  done
  echo "  start to first frame: $(summary "${outside[@]}") over $runs runs;" \
    "in-process $(summary "${inside[@]}")"
  echo "  idle CPU while waiting for a key: $idle % of one core over $idle_seconds s"
fi

# --- headless backend ------------------------------------------------------
echo "headless backend:"
printf 'snap:first Esc\n' >"$work/keys"
times=()
for run in $(seq 1 "$runs"); do
  snaps="$work/snaps-$run"
  mkdir -p "$snaps" "$work/headless-$run"
  start=$(now_ms)
  (cd "$work/headless-$run" &&
    exec env PARTA_BACKEND=headless PARTA_SNAP_DIR="$snaps" PARTA_KEYS="$work/keys" \
      "$program") >"$work/headless-$run.out" 2>&1 &
  program_pid=$!
  if ! wait_for_file "$snaps/first.png"; then
    echo "  no snapshot within 10 s; the program said:" >&2
    cat "$work/headless-$run.out" >&2
    exit 1
  fi
  times+=($(($(now_ms) - start)))
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
done
echo "  start to first snapshot: $(summary "${times[@]}") over $runs runs"
echo "  idle CPU: none to measure; a headless program never waits for a key"
