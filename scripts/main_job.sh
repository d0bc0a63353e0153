#!/usr/bin/env bash
# The main job over the bundled sample models in BUILD/samples: for each
# sample, on a copy in a scratch folder, the whole cycle:
#   list it, assemble the listing, update the copy in place, open the
#   updated copy and check that its code is the original's, then build a
#   new model from the same code in every layout it fits and open it;
#   then draw it as SVG (and PNG, through rsvg-convert) and export it as OBJ
#   into BUILD/drawings.
# Ends with the round trip of every sample in the three listing modes.
# One line per step, then a summary.
# usage: main_job.sh [BUILD]
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/script_args.sh"
quorvel_script_args "$@"
build=${1:-build}
cli="$build/quorvel-cli"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorvel_main_job_XXXXXX")
trap 'rm -rf "$scratch"' EXIT
step_tail=8
. "$(dirname "${BASH_SOURCE[0]}")/steps.sh"

json_field() {  # json_field KEY JSON
  sed -n "s/.*\"$1\": \\([0-9-]*\\).*/\\1/p" <<<"$2"
}

# The code block of a model, as bytes on standard output.
code_block() {
  local info offset length
  info=$("$cli" info "$1" --json) || return 1
  offset=$(json_field bglOffset "$info")
  length=$(json_field bglLength "$info")
  tail -c +"$((offset + 1))" "$1" | head -c "$length"
}

same_code() {  # same_code MODEL_A MODEL_B
  cmp -s <(code_block "$1") <(code_block "$2")
}

faces_of() {  # faces_of OBJ
  grep -c '^f ' "$1"
}

# The gear-up export draws fewer faces than the standing one.
gear_changes_the_drawing() {  # gear_changes_the_drawing MODEL STANDING_OBJ SCRATCH_OBJ
  "$cli" export "$1" -o "$3" --var '#wheels=0' >/dev/null 2>&1 &&
    [ "$(faces_of "$3")" -lt "$(faces_of "$2")" ]
}

layout_of() {
  json_field mdlFormat "$("$cli" info "$1" --json 2>/dev/null)"
}

drawings="$build/drawings"
mkdir -p "$drawings"

for sample in "$build"/samples/*.mdl; do
  name=$(basename "$sample" .mdl)
  work="$scratch/$name"
  mkdir -p "$work"
  cp "$sample" "$work/$name.mdl"
  model="$work/$name.mdl"
  echo "$name (layout $(layout_of "$sample"))"
  step "info" "$cli" info "$model"
  step "disasm to $name.scx" "$cli" disasm "$model" -o "$work/$name.scx" || continue
  step "asm $name.scx" "$cli" asm "$work/$name.scx" || continue
  step "update in place" "$cli" update "$model" "$work/$name.bgl" --no-backup || continue
  step "updated model opens with the original code" same_code "$sample" "$model"
  size=$(stat -c %s "$work/$name.bgl")
  for layout in 2 3 6 7; do
    out="$work/${name}_new$layout.mdl"
    if [ "$layout" = 2 ] && [ "$size" -gt $((65524 + 6)) ]; then continue; fi
    step "new layout $layout model" "$cli" new "$work/$name.bgl" "$out" --layout "$layout" --from "$sample" &&
      step "new layout $layout model opens with the code" same_code "$sample" "$out"
  done
  step "view to drawings/$name.svg" "$cli" view "$sample" -o "$drawings/$name.svg" &&
    step "render drawings/$name.png" rsvg-convert -o "$drawings/$name.png" "$drawings/$name.svg"
  step "export to drawings/$name.obj" "$cli" export "$sample" -o "$drawings/$name.obj" &&
    step "export with the gear up draws less" gear_changes_the_drawing "$sample" "$drawings/$name.obj" "$work/gear_up.obj"
done

echo "round trip"
for mode in standard master macro; do
  step "roundtrip --mode $mode" "$cli" roundtrip "$build/samples" --mode "$mode"
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
