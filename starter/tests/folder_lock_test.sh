#!/usr/bin/env bash
# Two launchers on one data folder: while the first runs, the second ends at
# once with exit code 3 and says why; once the first is killed (SIGKILL, no
# clean-up of its own), a new one starts.
#   folder_lock_test.sh PARTA WORK
set -u
parta=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
export PARTA_BACKEND=headless PARTA_SYSTEM_CONFIG=none PARTA_CONFIG=/dev/null XDG_DATA_HOME="$work/xdg"
unset PARTA_DRIVES PARTA_CLASS PARTA_DATA PARTA_KEYS
echo Esc >"$work/esc"
fail=0

# The first waits for its key script, a FIFO that nobody writes to.
mkfifo "$work/keys"
PARTA_KEYS="$work/keys" "$parta" 2>"$work/first.err" &
first=$!
for _ in $(seq 200); do
  [ -s "$work/xdg/parta/parta.lock" ] && break
  sleep 0.05
done

PARTA_KEYS="$work/esc" "$parta" 2>"$work/second.err"
rc=$?
if [ $rc -ne 3 ]; then
  echo "a second launcher on the folder: exit code $rc, expected 3"
  fail=1
fi
if ! grep -q "is in use by another Parta" "$work/second.err"; then
  echo "a second launcher says: $(cat "$work/second.err")"
  fail=1
fi

kill -KILL "$first"
wait "$first" 2>/dev/null
PARTA_KEYS="$work/esc" "$parta" 2>"$work/third.err"
rc=$?
if [ $rc -ne 0 ]; then
  echo "after the first was killed: exit code $rc, $(cat "$work/third.err")"
  fail=1
fi
rm -rf "$work"
exit $fail
