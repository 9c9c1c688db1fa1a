#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan, UBSan) in their own build
# directory and runs them one after another, sharing a bounded time. A target
# NAME_fuzz lives in some fuzz/NAME_fuzz.cpp; seed inputs in a corpus/ or
# seeds/ folder and a dictionary (*.dict) beside it are used when there.
# Its configuration is that of the sanitizer tests in .ci/run, so both can
# share one build directory; only the fuzz targets are built here.
# Usage: scripts/fuzz.sh [seconds] [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
parta_install_deps
seconds=${1:-60}
build=${2:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DPARTA_WERROR=ON -DCMAKE_BUILD_TYPE=Debug \
  -DPARTA_SANITIZE=ON -DPARTA_FUZZ=ON -DPARTA_BENCH=OFF >/dev/null
targets=$(ninja -C "$build" -t targets all | sed -n 's/^\([a-z_]*_fuzz\): .*/\1/p' | grep -v '^cmake_' | sort -u)
if [ -z "$targets" ]; then
  echo "no fuzz targets"
  exit 1
fi
cmake --build "$build" --target $targets
count=$(echo "$targets" | wc -w)
share=$(( seconds / count > 5 ? seconds / count : 5 ))
for t in $targets; do
  corpus="$build/$t-corpus"
  mkdir -p "$corpus"
  source_dir=$(dirname "$(git ls-files "*/fuzz/$t.cpp" | head -n 1)")
  flags=()
  seeds=()
  for d in "$source_dir/corpus" "$source_dir/seeds"; do
    if [ -d "$d" ]; then seeds+=("$d"); fi
  done
  for dict in "$source_dir"/*.dict; do
    if [ -f "$dict" ]; then flags+=("-dict=$dict"); fi
  done
  echo "== $t for ${share}s"
  # Whatever a target leaves in its temporary folder goes with the run.
  export TMPDIR="$build/$t-tmp"
  rm -rf "$TMPDIR"
  mkdir -p "$TMPDIR"
  set +e
  "$build/bin/$t" -max_total_time="$share" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
    "${flags[@]}" "$corpus" "${seeds[@]}" >"$build/$t.log" 2>&1
  status=$?
  set -e
  rm -rf "$TMPDIR"
  grep -E '^(Done|SUMMARY|ERROR)|deadly|crash|leak' "$build/$t.log" || true
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$build/$t.log"
    exit "$status"
  fi
done
