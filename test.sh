#!/usr/bin/env bash
# Builds everything and runs every test; exits non-zero on any failure.
# FUZZ_SECONDS (default 20) sets how long each fuzz target runs on its seeds.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
quorvel_install
quorvel_build build
(cd build && ctest --output-on-failure -j"$(nproc)")
./fuzz.sh "${FUZZ_SECONDS:-20}"
