#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian 12 machine, only
# when something is missing. Sourced by run.sh, test.sh and fuzz.sh.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/wine_runners.sh"

quorvel_missing_packages() {
  # The desktop program (Qt 6 widgets), and for its tests an X server
  # without a screen and a font that every platform draws alike; readers of
  # the drawings and exports that are not ours (xmllint, assimp).
  local want=(cmake make g++ libgtest-dev libbenchmark-dev clang libclang-rt-14-dev xxd locales librsvg2-bin
    qt6-base-dev xvfb xauth x11-utils fonts-dejavu-core libxml2-utils assimp-utils "$@")
  quorvel_missing_of "${want[@]}"
}

quorvel_missing_of() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  echo "${missing[@]:-}"
}

quorvel_install() {
  local missing
  missing=$(quorvel_missing_packages "$@")
  if [ -n "${missing// }" ]; then
    echo "Installing: $missing"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing >/dev/null
  fi
  # A decimal-comma locale for the assembler's locale test.
  if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    if [ -f /etc/locale.gen ]; then
      $sudo sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
      grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
      $sudo locale-gen >/dev/null 2>&1 || true
    fi
  fi
}

# The Windows cross-compilers and Wine to run what they build: 64-bit Wine,
# and 32-bit Wine from the i386 architecture for the 32-bit library where
# the kernel runs 32-bit programs (elsewhere it could never start, and its
# hundred i386 packages would only cost minutes).
quorvel_windows_packages() {
  echo g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64-x86-64 binutils-mingw-w64-i686 wine wine64
  if quorvel_kernel_runs_32bit; then echo wine32:i386; fi
}

quorvel_install_windows() {
  local missing
  # shellcheck disable=SC2046
  missing=$(quorvel_missing_of $(quorvel_windows_packages))
  [ -z "${missing// }" ] && return 0
  echo "Installing: $missing"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  if [[ " $missing " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
  fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing >/dev/null
}

quorvel_build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)"
}

# The Windows builds, cross-compiled with mingw-w64: build-win64 (Tolvane.dll,
# quorvel-cli.exe and the test programs) and build-win32 (Tolvane.dll and
# the C caller). Both take the prototype files of the native build NATIVE.
quorvel_build_windows() {
  local native=$1
  local arch dir targets
  for arch in x86_64 i686; do
    if [ "$arch" = x86_64 ]; then dir=build-win64 targets=(all); else dir=build-win32 targets=(Tolvane load_tolvane bind_at_load); fi
    cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/mingw-w64-$arch.cmake" \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_GUI=OFF -DQUORVEL_PROTOTYPE_DIR="$PWD/$native" >/dev/null
    cmake --build "$dir" -j"$(nproc)" --target "${targets[@]}"
  done
}
