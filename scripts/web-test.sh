#!/usr/bin/env bash
# Builds the browser edition and tests it: headless Chromium (Debian's
# chromium, driven by playwright-core from npm) runs the page against the
# headless backend's snapshots of the same key scripts, then the page's
# figures are printed (BENCH lines). The site and a WebDAV share for it are
# served by Debian's Apache (scripts/web-server.sh) from a temporary folder,
# the site copied there (Apache's workers may be unable to enter the clone:
# a home folder at 0700); the two-PC cases run again against Debian's
# lighttpd with mod_webdav (scripts/web-server-lighttpd.sh), the same way.
# Server and browser listen on 127.0.0.1 only and are stopped at the end.
# Arguments: case names to run only those.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
PARTA_PACKAGES+=(emscripten esbuild python3 chromium apache2 apache2-utils lighttpd lighttpd-mod-webdav)
command -v node >/dev/null || PARTA_PACKAGES+=(nodejs)
command -v npm >/dev/null || PARTA_PACKAGES+=(npm)
parta_install_deps

bash scripts/web.sh --build-only
# The build refuses a page whose list of waiting functions lacks a path.
NODE_PATH=/usr/share/nodejs WASM_DIS=$(command -v wasm-dis) python3 tools/asynclist/missing_entry_test.py build-web
# The launcher of the host build takes the headless snapshots.
cmake --build build -j"$(nproc)" --target parta

# playwright-core only: it never downloads a browser; the test uses Debian's.
(cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
chromium_path=$(command -v chromium)

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
out=$(mktemp -d)
chmod 755 "$out"  # Apache's workers may run as another user
server="$out/server" site="$out/site"
mkdir -p "$server"
cp -rL build-web/bin "$site"
chmod -R a+rX "$site"
port2=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
server2="$out/server2"
mkdir -p "$server2"
trap 'bash scripts/web-server.sh stop "$server" || true; bash scripts/web-server-lighttpd.sh stop "$server2" || true' EXIT
bash scripts/web-server.sh start "$server" "$port" "$site"
bash scripts/web-server-lighttpd.sh start "$server2" "$port2" "$site"

export PARTA_ROOT="$PWD" PARTA_URL="http://127.0.0.1:$port/index.html" PARTA_CHROMIUM="$chromium_path" \
  PARTA_OUT="$out/cases" PARTA_SITE="$site" \
  PARTA_CLASS_URL="http://127.0.0.1:$port/class/index.html" PARTA_SERVER="$server" PARTA_SERVER_PORT="$port" \
  PARTA_DAV2_CLASS_URL="http://127.0.0.1:$port2/class/index.html" PARTA_DAV2_SERVER="$server2"
status=0
# The page's modules on their own, in Node (web/test/unit/).
node --test web/test/unit/*.test.mjs || status=$?
node web/test/browser-test.mjs "$@" || status=$?
# Every lesson's real work, held to headless key by key (all of it unless
# cases were named).
if [ "$#" -eq 0 ]; then node web/test/scenario-test.mjs || status=$?; fi
node web/test/bench.mjs || status=$?
node web/test/bench-share.mjs || status=$?
bash scripts/web-server.sh stop "$server"
bash scripts/web-server-lighttpd.sh stop "$server2"
trap - EXIT
if [ "$status" -eq 0 ]; then rm -rf "$out"; else echo "web-test: the runs are in $out"; fi
exit "$status"
