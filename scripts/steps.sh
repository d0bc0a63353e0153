# The step runner of the scripted checks: one line per step, the tail of a
# failing step's output below it, and the counts for the summary.
# Set step_tail (lines of output shown for a failure) before calling step.
passed=0
failed=0
step_tail=${step_tail:-8}

step() {  # step DESCRIPTION COMMAND...
  local what=$1
  shift
  local out
  if out=$("$@" 2>&1); then
    printf '  ok    %s\n' "$what"
    passed=$((passed + 1))
    return 0
  fi
  printf '  FAIL  %s\n' "$what"
  printf '%s\n' "$out" | sed 's/^/        /' | tail -n "$step_tail"
  failed=$((failed + 1))
  return 1
}
