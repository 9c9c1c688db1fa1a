#!/usr/bin/env bash
# Builds the card-file engine's fuzz target with clang (libFuzzer, ASan, UBSan)
# in its own build directory and runs it for a bounded time.
# Usage: scripts/fuzz-engine.sh [seconds] [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
parta_install_deps
seconds=${1:-60}
build=${2:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DPARTA_FUZZ=ON -DPARTA_SANITIZE=ON -DPARTA_WINDOW=OFF -DPARTA_BENCH=OFF
cmake --build "$build" --target engine_fuzz
corpus="$build/engine-fuzz-corpus"
mkdir -p "$corpus"
"$build/bin/engine_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=8192 "$corpus"
