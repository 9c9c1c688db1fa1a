#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
parta_install_deps
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
echo "format: all C++ files as clang-format lays them out"
