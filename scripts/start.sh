#!/usr/bin/env bash
# Sets up what is missing, builds, and starts the suite in its window.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
parta_install_deps
cmake -S . -B build -G Ninja -DPARTA_WERROR=OFF
cmake --build build
exec build/bin/parta
