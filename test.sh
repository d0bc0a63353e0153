#!/usr/bin/env bash
# Builds everything and runs every test; exits non-zero on any failure.
# The Windows part cross-builds Tolvane.dll (32- and 64-bit) and
# quorvel-cli.exe, runs them under Wine against the native build, and packs
# both releases (scripts/package.sh); the Windows zip is started as a user
# would.
# FUZZ_SECONDS (default 20) sets how long each fuzz target runs on its seeds.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/script_args.sh
quorvel_script_args "$@"
source scripts/setup.sh
quorvel_install
quorvel_install_windows
quorvel_build build
(cd build && ctest --output-on-failure -j"$(nproc)")
quorvel_build_windows build
scripts/package.sh
scripts/wine_tests.sh build build-win64 build-win32 dist
./fuzz.sh "${FUZZ_SECONDS:-20}"
