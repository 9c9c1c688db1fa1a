#!/usr/bin/env bash
# The page's figures (web/test/bench.mjs) on the whole machine and on two
# cores, and the class gallery's (gallery-bench), written into
# docs/figures.md, which README links: the figures there are always the
# benchmarks' own output. When a DOSBox build for the browser (the npm
# package emulators@8.4.2) is installed in PARTA_PEER (default
# /tmp/parta-peer: `npm install emulators@8.4.2` there), the page's bench
# measures it beside the page. Server and browser listen on 127.0.0.1 only.
#   scripts/web-bench.sh [--no-build]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
PARTA_PACKAGES+=(emscripten esbuild python3 chromium apache2 apache2-utils util-linux)
command -v node >/dev/null || PARTA_PACKAGES+=(nodejs)
command -v npm >/dev/null || PARTA_PACKAGES+=(npm)
parta_install_deps

if [ "${1:-}" != "--no-build" ]; then
  bash scripts/web.sh --build-only
  cmake --build build -j"$(nproc)" --target gallery-bench
fi
(cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
out=$(mktemp -d)
chmod 755 "$out"
server="$out/server"
mkdir -p "$server"
trap 'bash scripts/web-server.sh stop "$server" || true; rm -rf "$out"' EXIT
bash scripts/web-server.sh start "$server" "$port" build-web/bin

export PARTA_URL="http://127.0.0.1:$port/index.html" PARTA_CHROMIUM="$(command -v chromium)" \
  PARTA_SITE="$PWD/build-web/bin" PARTA_SERVER="$server" PARTA_SERVER_PORT="$port" \
  PARTA_PEER="${PARTA_PEER:-/tmp/parta-peer}"
cores=$(nproc)
{
  echo "# Figures"
  echo
  echo "Written by \`bash scripts/web-bench.sh\` from the benchmarks' own output; not edited by hand."
  echo "Run on $(date -u +%Y-%m-%d), $cores cores ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'))."
  echo
  echo "## The page, the whole machine"
  echo
  echo '```'
  node web/test/bench.mjs | grep '^BENCH'
  echo '```'
  echo
  echo "## The page, two cores (\`taskset -c 0,1\`)"
  echo
  echo '```'
  taskset -c 0,1 node web/test/bench.mjs | grep '^BENCH'
  echo '```'
  echo
  echo "## The class gallery, 1,000 pupils, four cores (\`taskset -c 0-3\`)"
  echo
  echo '```'
  taskset -c 0-3 build/bin/gallery-bench 1000 | grep '^BENCH'
  echo '```'
} >"$out/figures.md"
mv "$out/figures.md" docs/figures.md
cat docs/figures.md
