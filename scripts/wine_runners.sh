# What this machine can run of the Windows builds, and how. Sourced by
# setup.sh (which Wine packages are worth installing) and wine_tests.sh
# (which loader runs which program).
#
# Some machines run only 64-bit programs: their kernel answers a 32-bit
# program with "Exec format error". Debian's `wine` script picks the 32-bit
# loader whenever wine32 is installed, so 64-bit programs are run through
# the 64-bit loader directly, and 32-bit ones only where the kernel runs
# 32-bit programs.

# True when the kernel runs a 32-bit x86 program: a 96-byte static ELF whose
# only instructions are exit(42).
quorvel_kernel_runs_32bit() {
  local dir rc=0
  dir=$(mktemp -d "${TMPDIR:-/tmp}/quorvel_i386_XXXXXX") || return 1
  printf '\x7f\x45\x4c\x46\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08\x60\x00\x00\x00\x60\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00\xb8\x01\x00\x00\x00\xbb\x2a\x00\x00\x00\xcd\x80' >"$dir/exit42"
  chmod +x "$dir/exit42"
  "$dir/exit42" 2>/dev/null || rc=$?
  rm -rf "$dir"
  [ "$rc" -eq 42 ]
}

# Wine's loader for BITS (64 or 32) bit programs, or nothing. Debian keeps
# both out of PATH: wine64 comes with the wine64 package, the 32-bit one
# with wine32:i386.
quorvel_wine_loader() {  # BITS
  local c candidates
  if [ "$1" = 64 ]; then
    candidates=(/usr/lib/wine/wine64 "$(command -v wine64 2>/dev/null)")
  else
    candidates=(/usr/lib/wine/wine "$(command -v wine32 2>/dev/null)")
  fi
  for c in "${candidates[@]}"; do
    if [ -n "$c" ] && [ -f "$c" ] && [ -x "$c" ]; then
      echo "$c"
      return 0
    fi
  done
  return 1
}
