#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian (no error or warning
# passes) and its AppStream metadata with appstreamcli, installs it on this
# machine, checks what a user gets (the command, the desktop entry, the icons,
# the man page, the suite starting in a window under Xvfb with a key script
# into a lesson and back) and removes it again. Needs root; as another user it only says so.
# Usage: scripts/package-test.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -ne 0 ]; then
  echo "package-test: skipped: installing the package needs root (run it as root or with sudo)"
  exit 0
fi
if dpkg-query -W -f='${Status}' parta 2>/dev/null | grep -q "install ok installed"; then
  echo "package-test: a parta package is installed already; remove it first (apt-get remove parta)" >&2
  exit 1
fi
source scripts/deps.sh
# Besides the build's own: the package tools and the checkers of the package,
# the desktop entry and the AppStream metadata.
PARTA_PACKAGES+=(dpkg-dev desktop-file-utils xauth man-db lintian appstream)
parta_install_deps
build=${1:-build-package}
work=$(mktemp -d)
installed=0
cleanup() {
  if [ "$installed" -eq 1 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -q parta >/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "package-test: FAILED: $*" >&2
  exit 1
}

echo "== building the package"
# The project's default build type (optimised, stripped in the package),
# warnings as errors as in every other build of the tests.
cmake -S . -B "$build" -G Ninja -DPARTA_BENCH=OFF -DPARTA_WERROR=ON >/dev/null
cmake --build "$build" --target parta_install_files
rm -f "$build"/parta_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(realpath "$build"/parta_*.deb)
echo "package: $deb"
dpkg-deb -f "$deb" Package Version Depends Maintainer

echo "== lintian"
# Every tag of warning level or worse fails; the few the package overrides
# say why in data/parta.lintian-overrides.
lintian --fail-on error,warning --info "$deb" || fail "lintian finds errors or warnings"

echo "== what it holds"
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/parta ./usr/lib/parta/menu ./usr/share/applications/parta.desktop \
  ./usr/share/icons/hicolor/scalable/apps/parta.svg ./usr/share/man/man6/parta.6.gz \
  ./usr/share/doc/parta/copyright ./usr/share/doc/parta/changelog.Debian.gz; do
  grep -qx "$f" <<<"$contents" || fail "the package has no $f"
done
for f in ./usr/bin/cardcsv ./usr/share/man/man1/cardcsv.1.gz; do
  grep -qx "$f" <<<"$contents" || fail "the package has no $f"
done
[ "$(grep -c '^\./usr/bin/.' <<<"$contents")" -eq 2 ] || fail "more than parta and cardcsv in /usr/bin"
tools=$(for t in tools/*/; do basename "$t"; done | paste -sd'|')
if grep -E "_tests\$|bench|fuzz|/(cardcheck|$tools)\$" <<<"$contents"; then
  fail "tests or build tools in the package"
fi

metainfo=$(grep -x '\./usr/share/metainfo/.*\.metainfo\.xml' <<<"$contents") ||
  fail "the package has no AppStream metadata"
[ "$(wc -l <<<"$metainfo")" -eq 1 ] || fail "more than one metainfo file: $metainfo"
echo "== AppStream metadata"
# The unpacked tree as a software centre reads it: the file named by its id,
# next to the desktop entry it launches.
mkdir "$work/tree"
dpkg-deb -x "$deb" "$work/tree"
appstreamcli validate --no-net "$work/tree/$metainfo" || fail "the metainfo file is not valid"
appstreamcli validate-tree --no-net "$work/tree" || fail "the package's AppStream tree is not valid"
upstream=$(dpkg-deb -f "$deb" Version)
upstream=${upstream%-*}
grep -q "<release version=\"$upstream\" date=\"[0-9-]*\"" "$work/tree/$metainfo" ||
  fail "the metainfo file has no release $upstream"
zcat "$work/tree/usr/share/doc/parta/changelog.Debian.gz" | head -n 1 |
  grep -q "^parta ($(dpkg-deb -f "$deb" Version))" || fail "the changelog does not start at this version"

echo "== installing"
DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb" >/dev/null
installed=1
# Runs from here on leave nothing in the source tree.
cd "$work"
[ "$(command -v parta)" = /usr/bin/parta ] || fail "parta is not /usr/bin/parta"
version=$(parta --version)
[ "$version" = "parta $upstream" ] || fail "parta --version says: $version"
echo "$version"
desktop-file-validate /usr/share/applications/parta.desktop || fail "the desktop entry is not valid"
grep -qx 'Exec=parta' /usr/share/applications/parta.desktop || fail "the desktop entry runs no parta"
for size in 16 32 48 64 128 256; do
  icon=/usr/share/icons/hicolor/${size}x${size}/apps/parta.png
  # The PNG header: signature, then the IHDR width and height.
  header=$(od -An -tx1 -N24 "$icon" | tr -d ' \n')
  [ "${header:0:16}" = 89504e470d0a1a0a ] || fail "$icon is no PNG"
  [ $((16#${header:32:8})) -eq "$size" ] && [ $((16#${header:40:8})) -eq "$size" ] ||
    fail "$icon is not ${size}x${size}"
done
man_warnings=$(MANWIDTH=80 man --warnings -l /usr/share/man/man6/parta.6.gz 2>&1 >/dev/null)
[ -z "$man_warnings" ] || fail "the man page has warnings: $man_warnings"
[ "$(man -w parta)" = /usr/share/man/man6/parta.6.gz ] || fail "man parta finds no page"
man_warnings=$(MANWIDTH=80 man --warnings -l /usr/share/man/man1/cardcsv.1.gz 2>&1 >/dev/null)
[ -z "$man_warnings" ] || fail "the man page of cardcsv has warnings: $man_warnings"
[ "$(man -w cardcsv)" = /usr/share/man/man1/cardcsv.1.gz ] || fail "man cardcsv finds no page"

# Into the matches lesson and back, then Esc in the menu; the lesson reads
# each key on an empty type-ahead buffer, hence the poll:1 before each.
keys=$work/keys
echo 'Down Down Down Enter Down Enter poll:1 snap:lesson
      poll:1 Down poll:1 Down poll:1 Down poll:1 Down poll:1 Enter Down snap:menu Esc' >"$keys"
export XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run PARTA_PACE=0
mkdir -m 700 "$XDG_RUNTIME_DIR"

echo "== headless run"
mkdir "$work/snaps"
PARTA_BACKEND=headless PARTA_KEYS=$keys PARTA_SNAP_DIR=$work/snaps timeout 60 parta ||
  fail "the headless run ended with $?"
[ -f "$work/snaps/lesson.pgm" ] || fail "the lesson's graphics screen was not reached"
grep -q "Игры и модели" "$work/snaps/menu.txt" || fail "the menu did not come back"
[ "$(parta --data-dir)" = "$work/data/parta" ] || fail "parta --data-dir says: $(parta --data-dir)"
[ -f "$work/data/parta/C/INDEX.DAT" ] || fail "drive C was not laid out"
cardcsv export phones "$work/data/parta/C/PHONES" "$work/phones.csv" ||
  fail "cardcsv cannot export the phone list"
head -n 1 "$work/phones.csv" | grep -q "Фамилия" || fail "cardcsv wrote: $(head -n 2 "$work/phones.csv")"

echo "== window run under Xvfb"
mkdir "$work/window-snaps"
code=0
timeout 120 xvfb-run -a -s "-screen 0 1024x768x24" \
  env PARTA_KEYS="$keys" PARTA_SNAP_DIR="$work/window-snaps" parta || code=$?
[ "$code" -eq 0 ] || fail "the window run ended with $code"
[ -f "$work/window-snaps/lesson.pgm" ] || fail "the lesson was not reached in the window"
grep -q "Игры и модели" "$work/window-snaps/menu.txt" || fail "the menu did not come back"

echo "== no display"
code=0
env -u DISPLAY -u WAYLAND_DISPLAY parta 2>"$work/err" || code=$?
[ "$code" -eq 2 ] || fail "without a display parta ended with $code"
grep -q "PARTA_BACKEND=headless" "$work/err" || fail "the no-display message gives no advice"

echo "== removing"
DEBIAN_FRONTEND=noninteractive apt-get remove -y -q parta >/dev/null
installed=0
[ ! -e /usr/bin/parta ] && [ ! -e /usr/share/applications/parta.desktop ] ||
  fail "files are left after the removal"
echo "package-test: the package builds, installs, starts and goes again"
