#!/usr/bin/env bash
# Makes the README's pictures with the suite's own snapshots (headless runs).
# Usage: scripts/screenshots.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bin=$build/bin
out=docs
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/C" "$out"
cp "$build/data/INDEX.DAT" "$work/C/"
# The files the lessons ship (the logic trainer's pictures, sample card files).
if [ -d "$build/data/lessons" ]; then
  find "$build/data/lessons" -type f -exec cp {} "$work/C/" \;
fi

# shot PROGRAM NAME KEYS: runs PROGRAM headless and keeps the snapshot NAME.
shot() {
  local program=$1 name=$2 keys=$3
  printf '%s\n' "$keys" >"$work/keys"
  PARTA_BACKEND=headless PARTA_SNAP_DIR="$work" PARTA_DRIVES="C=$work/C" PARTA_SEED=7 \
    PARTA_CLOCK="2026-09-01 09:00:00" PARTA_KEYS="$work/keys" "$bin/$program" >/dev/null 2>&1 || true
  cp "$work/$name.png" "$out/$name.png"
}

shot menu menu 'Down Down Enter snap:menu Esc Esc'
shot projectile projectile 'Enter Up Right Right Right Right Right Right Right Right Right Right Right Right Right Right Right Enter snap:projectile Esc'
shot matches matches 'poll:1 Down poll:1 Down poll:1 Down poll:1 Enter poll:1 Right poll:1 Enter snap:matches poll:1 Esc poll:1 Down poll:1 Enter'
shot painter painter 'Down Down Down Down Down Down Down Down Enter Up Up Up Up Up Up Enter Ctrl+Home Enter Ctrl+PgDn Ctrl+PgDn Ctrl+PgDn Enter Esc Down Down Down Down Down Down Enter Up Up Up Up Enter Ctrl+Home Enter Ctrl+Right Enter Esc Down Enter Left Left Left Left Left Enter Esc Down Down Down Down Enter Ctrl+Left Ctrl+Left Ctrl+Left Ctrl+PgDn Ctrl+Left "Парта" Enter snap:painter Down Enter'
shot geometry geometry 'Enter "A = " F1 " (60, 400)" Enter "B = " F1 " (440, 380)" Enter "C = " F1 " (170, 40)" Enter "T = " F7 " (A, B, C)" Enter "P = " F9 " (B, A, C)" Enter "Q = " F9 " (A, B, C)" Enter "R = " F9 " (A, C, B)" Enter "I = " F1 " (P, Q)" Enter "H = " F10 " (I, A, B)" Enter "r = " Alt+F4 " (H)" Enter "O = " F5 " (I, r)" Enter "s = " Alt+F3 " (T)" Enter Alt+F10 Esc Down Down Down Down Enter Space Enter poll:100 snap:geometry Space Down Down Enter'
shot plotter plotter 'Enter F1 "10*sin(x/2)" Enter F2 "sqr(x)/20-10" Enter F3 "20/x" Enter Down Enter Ctrl+Right Ctrl+Right Ctrl+Right Right Right snap:plotter Esc Esc Esc'
shot phones phones 'Right Enter "1002" Enter snap:phones'
shot countries countries 'Right Enter "Фин" Enter snap:countries'
shot hanoi hanoi 'Right Enter poll:300 Esc snap:hanoi Left Left Enter'
shot genetics genetics 'Right Enter Right Right Right Enter Down Down Down Enter Down Right snap:genetics Esc Right Enter'
shot logic logic 'Right Enter Left Enter Down snap:logic Esc Right Right Enter'
echo "pictures written to $out/"
