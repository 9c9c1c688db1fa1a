#!/usr/bin/env bash
# engine-bench's ways out: a bad TMPDIR, a full disk (on a small tmpfs, when
# this user may mount one; skipped otherwise) and a normal run, each leaving
# no directory of its own behind.
# Usage: bench_exits_test.sh ENGINE_BENCH
set -u
bench=$1
fail() { echo "FAIL: $*"; exit 1; }

out=$(TMPDIR=/nonexistent "$bench" 10 2>&1); rc=$?
[ "$rc" -eq 2 ] || fail "bad TMPDIR: exit $rc"
[[ "$out" == *"no temporary directory /nonexistent"* ]] || fail "bad TMPDIR: $out"

tmp=$(mktemp -d)
trap 'umount "$tmp/small" 2>/dev/null; rm -rf "$tmp"' EXIT
TMPDIR=$tmp "$bench" 20 >/dev/null 2>&1 || fail "normal run failed"
[ -z "$(ls -A "$tmp")" ] || fail "normal run left $(ls "$tmp")"

mkdir "$tmp/small"
if ! mount -t tmpfs -o size=200k tmpfs "$tmp/small" 2>/dev/null; then
  echo "full disk: skipped (cannot mount a tmpfs)"
  exit 77
fi
out=$(TMPDIR=$tmp/small "$bench" 1000 2>&1); rc=$?
[ "$rc" -eq 1 ] || fail "full disk: exit $rc"
[[ "$out" == *"the disk is full"* || "$out" == *"disk is full"* ]] || fail "full disk: $out"
[ -z "$(ls -A "$tmp/small")" ] || fail "full disk run left $(ls "$tmp/small")"
echo "ok"
