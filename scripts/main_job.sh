#!/usr/bin/env bash
# The main job over the bundled sample models in BUILD/samples.
set -uo pipefail
build=${1:-build}
cli="$build/quorvel-cli"
status=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for model in "$build"/samples/*.mdl; do
  "$cli" info "$model" || status=1
  name=$(basename "$model" .mdl)
  "$cli" disasm "$model" -o "$scratch/$name.scx" || status=1
done
exit $status
