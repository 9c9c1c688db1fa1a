#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan, UBSan) in their own build
# directory and runs them one after another, sharing a bounded time.
# Usage: scripts/fuzz.sh [seconds] [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
parta_install_deps
seconds=${1:-60}
build=${2:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DPARTA_FUZZ=ON -DPARTA_SANITIZE=ON -DPARTA_WINDOW=OFF -DPARTA_BENCH=OFF >/dev/null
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
  echo "== $t for ${share}s"
  "$build/bin/$t" -max_total_time="$share" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
    "$corpus" 2>&1 | grep -E '^(Done|==|SUMMARY|ERROR|INFO: -max_total_time)|deadly|crash|leak' || true
  test "${PIPESTATUS[0]}" -eq 0
done
