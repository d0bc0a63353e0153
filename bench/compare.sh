#!/usr/bin/env bash
# Times 'quorvel-cli disasm' on a layout 7 model with about 1 MB of code
# against 'xxd' of the same file, and 'quorvel-cli asm' of that listing
# against 'xxd -r' turning the hex dump back into bytes, in the same run,
# and prints both ratios.
# usage: bench/compare.sh [BUILD_DIR] [RUNS]
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../scripts/script_args.sh"
quorvel_script_args "$@"
build=${1:-build}
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/make_large_model" "$work/large.mdl" 1000000
command -v xxd >/dev/null || { echo "compare.sh: xxd not found" >&2; exit 2; }

now() { date +%s.%N; }
best() { # best wall time of $runs runs of the command
  local best_t=""
  for ((i = 0; i < runs; i++)); do
    local t0 t1
    t0=$(now); "$@" >/dev/null 2>&1; t1=$(now)
    best_t=$(awk -v a="$t0" -v b="$t1" -v c="$best_t" 'BEGIN { d = b - a; if (c == "" || d < c) print d; else print c }')
  done
  echo "$best_t"
}

disasm_t=$(best "$build/quorvel-cli" disasm "$work/large.mdl" -o "$work/large.scx" --force)
xxd_t=$(best sh -c "xxd '$work/large.mdl' > '$work/large.hex'")
asm_t=$(best "$build/quorvel-cli" asm "$work/large.scx")
xxdr_t=$(best sh -c "xxd -r '$work/large.hex' > '$work/large.back'")
size=$(wc -c < "$work/large.mdl")
lines=$(wc -l < "$work/large.scx")
awk -v d="$disasm_t" -v x="$xxd_t" -v a="$asm_t" -v r="$xxdr_t" -v s="$size" -v l="$lines" 'BEGIN {
  printf "model: %d bytes, listing: %d lines\n", s, l
  printf "quorvel-cli disasm: %.3f s\n", d
  printf "xxd:                %.3f s\n", x
  printf "ratio disasm/xxd:   %.2f\n", d / x
  printf "quorvel-cli asm:    %.3f s\n", a
  printf "xxd -r:             %.3f s\n", r
  printf "ratio asm/xxd -r:   %.2f\n", a / r
}'
