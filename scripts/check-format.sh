#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it,
# or the page's JavaScript (web/) from what Prettier makes of it or breaks
# a rule of ESLint's (web/eslint.config.js). Both come from npm
# (web/package-lock.json), installed when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
command -v node >/dev/null || PARTA_PACKAGES+=(nodejs)
command -v npm >/dev/null || PARTA_PACKAGES+=(npm)
parta_install_deps
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
echo "format: all C++ files as clang-format lays them out"

cd web
if [ ! -x node_modules/.bin/eslint ] || [ ! -x node_modules/.bin/prettier ]; then
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
fi
node_modules/.bin/prettier --check --log-level warn "**/*.js" "**/*.mjs"
node_modules/.bin/eslint --max-warnings 0 .
echo "format: the page's JavaScript as Prettier lays it out, and clean for ESLint"
