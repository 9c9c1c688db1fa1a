#!/usr/bin/env bash
# Builds the browser edition and serves it on http://127.0.0.1:PORT/ (default
# 8000) until Ctrl+C. With --build-only it stops after the build. The host
# build (build/) makes the build-time generators; the cross build (build-web/)
# uses them, and build-web/bin/ is the site.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
PARTA_PACKAGES+=(emscripten binaryen python3 esbuild)
command -v node >/dev/null || PARTA_PACKAGES+=(nodejs)
command -v npm >/dev/null || PARTA_PACKAGES+=(npm)
parta_install_deps

build_only=0
port=8000
for arg in "$@"; do
  case "$arg" in
    --build-only) build_only=1 ;;
    [0-9]*) port="$arg" ;;
    *) echo "usage: scripts/web.sh [--build-only] [PORT]" >&2; exit 2 ;;
  esac
done

# Debian's Emscripten runs its tools with Node, which finds Debian's acorn here.
export NODE_PATH=/usr/share/nodejs
jobs=$(nproc)

# The build-time generators run from the host build: its tools and the
# programs whose output the lessons ship (cardcsv, cardcheck). The whole host
# build makes every one of them, whoever adds them.
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j"$jobs"

# The page's libraries from npm (web/package-lock.json), which the site's
# build bundles with its modules.
(cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)

cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/EmscriptenToolchain.cmake" \
  -DCMAKE_PROJECT_TOP_LEVEL_INCLUDES="$PWD/cmake/EmscriptenBuild.cmake" \
  -DPARTA_HOST_TOOLS="$PWD/build/bin" >/dev/null
cmake --build build-web -j"$jobs"
echo "web: the page is build-web/bin/index.html"

if [ "$build_only" -eq 1 ]; then exit 0; fi
echo "web: serving on http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/bin
