#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test.
# Usage: scripts/test.sh [build-dir] [extra cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
parta_install_deps
build=${1:-build}
shift || true
cmake -S . -B "$build" -G Ninja -DPARTA_WERROR=ON "$@"
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
