#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when run as root
# and something is missing. Sourced by the other scripts.
# What building the suite needs (scripts/start.sh installs only these).
PARTA_BUILD_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libpng-dev zlib1g-dev
  console-setup-linux
  libcsv-dev libacl1-dev
)
# And what the tests, the benchmarks and the checkers need besides.
PARTA_PACKAGES=(
  "${PARTA_BUILD_PACKAGES[@]}"
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev
  clang clang-format libclang-rt-14-dev
  xvfb openbox xdotool x11-apps
  desktop-file-utils dpkg-dev
  cups cups-client poppler-utils python3
)

parta_install_deps() {
  local missing=()
  local p
  for p in "${PARTA_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -eq 0 ]; then return 0; fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get install ${missing[*]}" >&2
    return 1
  fi
  echo "Installing: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive apt-get update -q &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
}
