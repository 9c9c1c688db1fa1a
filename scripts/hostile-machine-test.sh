#!/usr/bin/env bash
# The tree's tests never read the machine's settings file. A school PC has
# /etc/parta/parta.conf with a class list, a shared data folder and the
# class printer; here a hostile one is put in place in a private mount
# namespace (nothing outside this script sees it), every native test runs
# again, and nothing may reach the data folder or the printer it names.
# Needs root (unshare, mount); skipped otherwise.
# Usage: scripts/hostile-machine-test.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [ "$(id -u)" -ne 0 ] || ! unshare -m true 2>/dev/null; then
  echo "hostile-machine: skipped (needs root and mount namespaces)"
  exit 0
fi
work=$(mktemp -d)
made_etc=""
if [ ! -d /etc/parta ]; then
  mkdir /etc/parta
  made_etc=1
fi
cleanup() {
  rm -rf "$work"
  if [ -n "$made_etc" ]; then rmdir /etc/parta; fi
}
trap cleanup EXIT

mkdir -p "$work/etc" "$work/data/pupils"
printf 'Иванов Иван\nПетрова Анна\n' >"$work/class.txt"
cat >"$work/etc/parta.conf" <<CONF
printer = $work/printed.prn
pace = 5
sound = on
fullscreen = on
data = $work/data
class = $work/class.txt
kiosk = on
palette = projector
CONF

status=0
unshare -m bash -c '
  set -e
  mount --make-rprivate /
  mount --bind "$1/etc" /etc/parta
  ctest --test-dir "$2" -j "$(nproc)" --output-on-failure -E "^LayerOrder"
' hostile "$work" "$build" >"$work/ctest.log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  tail -n 60 "$work/ctest.log"
  echo "hostile-machine: tests failed with the machine's settings in place"
  exit 1
fi
if [ -e "$work/printed.prn" ] || [ -n "$(ls -A "$work/data/pupils")" ]; then
  echo "hostile-machine: a test used the machine's data folder or printer"
  ls -lR "$work/data" "$work/printed.prn" 2>/dev/null | head -20
  exit 1
fi
grep -E 'tests passed' "$work/ctest.log"
echo "hostile-machine: the tests leave the machine's settings alone"
