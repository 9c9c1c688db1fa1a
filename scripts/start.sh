#!/usr/bin/env bash
# Sets up what is missing, builds, and starts the suite in its window.
# It builds only what it starts: the launcher `parta`, which holds the menu
# and every lesson (no tests, benchmarks or fuzz targets), in a build folder
# of its own, build-start/, so that it and the test command (build/) never
# undo each other's configuration. Arguments go to parta.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
# Only what the build needs: no test frameworks, no checkers.
PARTA_PACKAGES=("${PARTA_BUILD_PACKAGES[@]}")
parta_install_deps
cmake -S . -B build-start -G Ninja -DPARTA_TESTS=OFF -DPARTA_BENCH=OFF -DPARTA_WERROR=OFF
cmake --build build-start --target parta
exec build-start/bin/parta "$@"
