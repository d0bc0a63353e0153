#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer and the address and
# undefined-behaviour sanitizers, and runs each for SECONDS (default 60)
# starting from its committed seed corpus. A crash fails the script.
# usage: ./fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")"
. scripts/script_args.sh
quorvel_script_args "$@"
seconds=${1:-60}
source scripts/setup.sh
quorvel_install
CC=clang CXX=clang++ quorvel_build fuzz-build -DQUORVEL_FUZZ=ON -DQUORVEL_TESTS=OFF -DQUORVEL_BENCH=OFF -DQUORVEL_GUI=OFF
shopt -s nullglob
for target in fuzz-build/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  seeds="fuzz/corpus/${name#fuzz_}"
  work="fuzz-build/corpus-$name"
  mkdir -p "$work"
  echo "== $name for ${seconds}s"
  args=("$work")
  [ -d "$seeds" ] && args+=("$seeds")
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
    -artifact_prefix="fuzz-build/$name-" "${args[@]}" 2>"fuzz-build/$name.log" || {
    tail -n 40 "fuzz-build/$name.log"
    echo "fuzz target $name failed"
    exit 1
  }
  grep -E '^#[0-9]+.*DONE' "fuzz-build/$name.log" | tail -n 1 || true
done
