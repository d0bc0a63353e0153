#!/usr/bin/env bash
# Builds what ships and packs it into dist/:
#   quorvel-VERSION-windows.zip: the desktop program Quorvel.exe,
#     quorvel-cli.exe and the 64-bit Tolvane.dll side by side, the 32-bit
#     Tolvane.dll in x86/, the prototype models, the help books, and
#     include/tolvane_api.h: unpacked, the program starts as it is;
#   quorvel-VERSION-linux-x86_64.tar.gz: the install tree of the native
#     build (quorvel, quorvel-cli, Tolvane.so and its Qt plugin, the same
#     data files and header, the icon and the desktop entry).
# Debug information is stripped from the packed copies. A file missing from
# either package fails the script.
# usage: scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/script_args.sh
quorvel_script_args "$@"
source scripts/setup.sh
quorvel_install
quorvel_install_windows

# Whether a configured build has a target. The list is read whole first: a
# grep that stops at the first match would break the pipe, and under
# pipefail a target that is there would count as missing.
has_target() {  # BUILD TARGET
  local list
  list=$(cmake --build "$1" --target help) || return 1
  grep -qx "\.\.\. $2" <<<"$list"
}

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=(quorvel-cli Tolvane prototypes)
# The desktop program and Tolvane's Qt plugin, where Qt is there to build them.
gui=()
if has_target build quorvel; then
  targets+=(quorvel TolvaneQt)
  gui=(quorvel TolvaneQt.so quorvel.desktop quorvel.png)
fi
cmake --build build -j"$(nproc)" --target "${targets[@]}"
quorvel_build_windows build

version=$(sed -n 's/^project(Quorvel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
stage="$PWD/dist/stage"
rm -rf "$stage"
mkdir -p "$stage"

expect() {  # FOLDER FILE...
  local folder=$1 f
  shift
  for f in "$@"; do
    [ -f "$folder/$f" ] || { echo "package.sh: $f is missing from $(basename "$folder")" >&2; exit 1; }
  done
}
prototypes=(mdl610a.mod mdl612a.mod mdl712a.mod mdl713a.mod)
help=(Quorvel.html Tolvane.html)

windows="quorvel-$version-windows"
cmake --install build-win64 --prefix "$stage/$windows" --strip >/dev/null
cmake --install build-win32 --prefix "$stage/$windows/x86" --component library --strip >/dev/null
rm -rf "$stage/$windows/x86/include"
# The desktop program ships wherever its sources are: a Windows build that
# did not make it fails the package, it is not left out.
if [ -f src/win32/main.cpp ]; then
  if ! has_target build-win64 Quorvel; then
    echo "package.sh: the Windows build has no target Quorvel (src/win32/main.cpp is there)" >&2
    exit 1
  fi
  expect "$stage/$windows" Quorvel.exe
fi
expect "$stage/$windows" quorvel-cli.exe Tolvane.dll x86/Tolvane.dll include/tolvane_api.h "${prototypes[@]}" "${help[@]}"
cp README.md "$stage/$windows/"
rm -f "dist/$windows.zip"
(cd "$stage" && cmake -E tar cf "../$windows.zip" --format=zip "$windows")

linux="quorvel-$version-linux-$(uname -m)"
cmake --install build --prefix "$stage/$linux" --strip >/dev/null
expect "$stage/$linux" quorvel-cli Tolvane.so include/tolvane_api.h "${prototypes[@]}" "${help[@]}" "${gui[@]}"
cp README.md "$stage/$linux/"
# The desktop entry names the folder the tree is meant to be unpacked to.
if [ -f "$stage/$linux/quorvel.desktop" ]; then
  sed -i "s|$stage/$linux|/opt/quorvel|g" "$stage/$linux/quorvel.desktop"
fi
tar -C "$stage" -czf "dist/$linux.tar.gz" "$linux"

rm -rf "$stage"
ls -l "dist/$windows.zip" "dist/$linux.tar.gz"
