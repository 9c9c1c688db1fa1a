#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test: the unit and program
# tests, and for the default build also the same tests with a hostile
# machine settings file in place (as root) and the browser edition's test.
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
# The browser edition is built from the default host build; a build with
# other options (the sanitizers) tests the native programs only.
if [ "$build" = build ] && [ $# -eq 0 ]; then
  bash scripts/hostile-machine-test.sh "$build"
  bash scripts/web-test.sh
fi
