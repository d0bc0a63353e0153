#!/usr/bin/env bash
# The Windows builds under Wine, in a fresh Wine prefix of their own:
#   - Tolvane.dll (32- and 64-bit) exports FnWriteBgl1 and FnCheckMdl by
#     their plain names, and the DLL and the programs need no DLL beyond
#     Windows' own;
#   - the platform layer's own tests (windows_platform_tests.exe);
#   - plain C programs bind both exports of each DLL by name, when they are
#     loaded (through the import library) and at run time (GetProcAddress),
#     and call them, in a folder named beyond ASCII too; the 32-bit DLL also
#     assembles every sample's listing, and its code must be the native
#     build's;
#   - quorvel-cli.exe runs the main job's cycle (info, disasm, asm, update,
#     new, check, export) on every bundled sample with Windows paths in a folder
#     named beyond ASCII, and every file it makes and every message must be
#     the native build's, byte for byte (messages with CR LF line ends and
#     the work folder's name put aside);
#   - `quorvel-cli.exe info` on each sample prints what the native build
#     prints, and the round trip passes in the three listing modes;
#   - two updates of one model at once leave one complete result;
#   - console callers (quorvel-cli.exe, a C program calling FnCheckMdl)
#     answer on their console and open no window, even on a display.
# usage: wine_tests.sh [NATIVE_BUILD] [WIN64_BUILD] [WIN32_BUILD] [DIST]
# With DIST (where scripts/package.sh left the packages), the Windows zip is
# unpacked and its Quorvel.exe started as a user would.
# 64-bit programs run through Wine's 64-bit loader, 32-bit ones through its
# 32-bit loader where the kernel runs 32-bit programs; on a machine that
# cannot, the 32-bit runs are skipped with that reason (a machine's limit,
# not a failure, under CI=true too). When Wine cannot run at all the tests
# are skipped, except under CI=true, where that fails.
set -uo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
. "$here/script_args.sh"
quorvel_script_args "$@"
native=${1:-build}
win64=${2:-build-win64}
win32=${3:-build-win32}
dist=${4:-}
. "$here/wine_runners.sh"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorvel_wine_XXXXXX")
export WINEPREFIX="$scratch/prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
cleanup() {
  wineserver -k >/dev/null 2>&1
  rm -rf "$scratch"
}
trap cleanup EXIT
step_tail=12
. "$here/steps.sh"

# The Windows spelling of an absolute POSIX path, on Wine's drive Z:.
winpath() {
  local p=${1//\//\\}
  printf 'Z:%s' "$p"
}

loader64=$(quorvel_wine_loader 64) || loader64=""
loader32=$(quorvel_wine_loader 32) || loader32=""
# WINELOADER tells Wine which loader starts the prefix's own programs
# (wineboot, reg) when a 64-bit program starts them.
[ -n "$loader64" ] && export WINELOADER=$loader64
wine64() { "$loader64" "$@"; }
wine32() { env -u WINELOADER "$loader32" "$@"; }
# Why the 32-bit programs cannot run here, or nothing when they can.
no32=""
if ! quorvel_kernel_runs_32bit; then
  no32="this machine cannot run 32-bit programs"
elif [ -z "$loader32" ]; then
  no32="32-bit Wine (wine32:i386) is not installed"
fi

if [ -z "$loader64" ] || ! wine64 wineboot -i >"$scratch/wineboot.log" 2>&1 ||
  ! wine64 "$win64/quorvel-cli.exe" --help >/dev/null 2>&1; then
  [ -z "$loader64" ] && echo "64-bit Wine (wine64) is not installed" >"$scratch/wineboot.log"
  tail -n 5 "$scratch/wineboot.log"
  if [ "${CI:-}" = true ]; then
    echo "Wine cannot run the Windows build here"
    echo "0 passed, 1 failed"
    exit 1
  fi
  echo "SKIPPED: Wine cannot run the Windows build here"
  exit 0
fi

echo "exports and runtime"
exports_by_plain_name() {  # OBJDUMP DLL
  local table
  table=$("$1" -p "$2") || return 1
  grep -qE '\] FnWriteBgl1$' <<<"$table" && grep -qE '\] FnCheckMdl$' <<<"$table" &&
    ! grep -E '\] Fn' <<<"$table" | grep -q '@'
}
only_system_dlls() {  # OBJDUMP FILE...
  local tool=$1
  shift
  local f names
  for f in "$@"; do
    names=$("$tool" -p "$f" | sed -n 's/^\s*DLL Name: //p') || return 1
    if grep -viE '^(kernel32|msvcrt|shell32|advapi32|user32|gdi32|comctl32|comdlg32|ole32|tolvane)\.dll$' <<<"$names"; then
      echo "$f needs the DLLs above"
      return 1
    fi
  done
}
step "64-bit Tolvane.dll exports FnWriteBgl1 and FnCheckMdl" exports_by_plain_name x86_64-w64-mingw32-objdump "$win64/Tolvane.dll"
step "32-bit Tolvane.dll exports FnWriteBgl1 and FnCheckMdl" exports_by_plain_name i686-w64-mingw32-objdump "$win32/Tolvane.dll"
step "64-bit programs need only Windows' DLLs" only_system_dlls x86_64-w64-mingw32-objdump "$win64"/*.dll "$win64"/*.exe
step "32-bit programs need only Windows' DLLs" only_system_dlls i686-w64-mingw32-objdump "$win32"/*.dll "$win32"/*.exe

echo "platform layer"
step "windows_platform_tests.exe" wine64 "$win64/windows_platform_tests.exe"

# The native build's cycle on one sample, then the same under Wine; every
# file of the cycle and every message is compared.
nat="$scratch/native"
win="$scratch/windows/Modèle €"  # a name beyond ASCII, in the Western code page
mkdir -p "$nat" "$win"
wwin=$(winpath "$win")
name="" n="" w=""

# The program gets the folder's name in the ANSI code page (Western here),
# and gives it back so, but in UTF-8 where its output is JSON.
wwin_ansi=$(printf '%s' "$wwin" | iconv -f UTF-8 -t CP1252)

# Messages and logs with the work folder's name put aside: a native path
# below it reads WORK\a\b, and so does a Windows one (CR LF line ends and
# the doubled backslashes of JSON undone).
native_text() {  # FILE
  NAT=$nat perl -pe 's/\r$//; s{\Q$ENV{NAT}\E([^\s"]*)}{my $p = $1; $p =~ tr#/#\\#; "WORK$p"}ge' "$1"
}
windows_text() {  # FILE
  WIN=$wwin_ansi WINU=$wwin perl -pe 's/\r$//; s/\\\\/\\/g; s/\Q$ENV{WIN}\E/WORK/g; s/\Q$ENV{WINU}\E/WORK/g' "$1"
}
# One command on both sides, @ standing for the sample's path without its
# extension: the exit status and the messages must match.
both() {
  local to="$scratch/out/$name"
  "$native/quorvel-cli" "${@//@/$n}" >"$to.native" 2>&1
  echo "exit $?" >>"$to.native"
  wine64 "$win64/quorvel-cli.exe" "${@//@/$w}" >"$to.windows" 2>&1
  echo "exit $?" >>"$to.windows"
  diff <(native_text "$to.native") <(windows_text "$to.windows")
}
# Every file of the sample's folder, byte for byte; the two that name files
# by their full paths (AsmErr.log and the master listing) with the folder
# put aside.
same_folder() {
  local a b ok=0
  diff <(cd "$nat/$name" && ls) <(cd "$win/$name" && ls) || return 1
  for a in "$nat/$name"/*; do
    b="$win/$name/$(basename "$a")"
    case $a in
      *.scz | */AsmErr.log) diff <(native_text "$a") <(windows_text "$b") || ok=1 ;;
      *) cmp "$a" "$b" || ok=1 ;;
    esac
  done
  return $ok
}
cycle() {  # SAMPLE
  local sample=$1
  name=$(basename "$sample" .mdl)
  mkdir -p "$nat/$name" "$win/$name"
  cp "$sample" "$nat/$name/$name.mdl"
  cp "$sample" "$win/$name/$name.mdl"
  n="$nat/$name/$name" w="$wwin\\$name\\$name"
  step "$name: info" both info @.mdl
  step "$name: info --json" both info @.mdl --json
  step "$name: disasm" both disasm @.mdl -o @.scx
  step "$name: disasm --master" both disasm @.mdl -o @_master.scz --master
  step "$name: asm" both asm @.scx
  step "$name: update in place" both update @.mdl @.bgl --no-backup
  step "$name: check" both check @.mdl
  local layout size
  size=$(stat -c %s "$nat/$name/$name.bgl")
  for layout in 2 3 6 7; do
    if [ "$layout" = 2 ] && [ "$size" -gt $((65524 + 6)) ]; then continue; fi
    step "$name: new layout $layout model" both new @.bgl "@_new$layout.mdl" --layout "$layout" --from @.mdl
  done
  step "$name: export" both export @.mdl -o @.obj
  step "$name: every file written is the native build's" same_folder
}

mkdir -p "$scratch/out"
echo "quorvel-cli.exe: the main job's cycle against the native build"
for sample in "$native"/samples/*.mdl; do
  cycle "$sample"
done

# The desktop program's windows, driven in-process on a virtual display:
# its start-up, the whole cycle on every sample (the files it makes are the
# native cycle's above, byte for byte), a failed assembly's log; each
# window's picture lands in $win64/screenshots.
with_display() {  # SECONDS COMMAND...: run on a virtual display, at most SECONDS
  # Wine's desktop keeps the display it was started on: a fresh server
  # starts it on this one, and goes with it.
  local rc=0 seconds=$1
  shift
  wineserver -k >/dev/null 2>&1
  wineserver -w
  timeout -k 10 "$seconds" xvfb-run -a -s "-screen 0 1280x1024x24" "$@" || rc=$?
  wineserver -k >/dev/null 2>&1
  wineserver -w
  return $rc
}
view_tests() {
  # Windows' frames drawn by Wine itself: a virtual display has no window
  # manager to draw them, and the screenshots should show them.
  wine64 reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
  QUORVEL_SAMPLES=$(winpath "$PWD/$native/samples") QUORVEL_NATIVE_CYCLE=$(winpath "$nat") \
    with_display 900 "$loader64" "$win64/win32_view_tests.exe"
}
echo "Quorvel.exe's windows"
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "  SKIPPED  win32_view_tests.exe: xvfb-run is not installed"
else
  step "win32_view_tests.exe under a virtual display" view_tests
fi

# The package as a user gets it: unpacked into a folder of its own, away
# from the build, and started; its first window must come up.
from_the_zip() {
  local zip unpacked="$scratch/unpacked"
  zip=$(ls -t "$dist"/quorvel-*-windows.zip 2>/dev/null | head -n 1)
  [ -n "$zip" ] || { echo "no quorvel-*-windows.zip in $dist"; return 1; }
  zip=$(realpath "$zip")
  mkdir -p "$unpacked"
  (cd "$unpacked" && cmake -E tar xf "$zip") || return 1
  local folder=("$unpacked"/quorvel-*-windows)
  QUORVEL_UNZIPPED=$(winpath "${folder[0]}") \
    with_display 300 "$loader64" "$win64/win32_view_tests.exe" --gtest_filter='FromTheZip.*'
}
if [ -n "$dist" ] && command -v xvfb-run >/dev/null 2>&1; then
  step "the Windows zip, unpacked: Quorvel.exe starts and shows its first window" from_the_zip
fi

info_as_native() {  # SAMPLE
  diff <("$native/quorvel-cli" info "$1" 2>&1) <(wine64 "$win64/quorvel-cli.exe" info "$1" 2>&1 | tr -d '\r')
}
for sample in "$native"/samples/*.mdl; do
  step "info $sample prints what the native build prints" info_as_native "$sample"
done
for mode in standard master macro; do
  step "roundtrip --mode $mode" wine64 "$win64/quorvel-cli.exe" roundtrip "$(winpath "$PWD/$native/samples")" --mode "$mode"
done

# Two updates of one layout 11 model at once, a few rounds: the second
# waits for the first's lock, so the model is always one complete result,
# the one of either code written alone.
two_updates_at_once() {
  local d="$scratch/concurrent" round a b
  mkdir -p "$d"
  cp "$nat/cub_fs2002/cub_fs2002.bgl" "$d/a.bgl"
  cp "$nat/cub_aafconv98/cub_aafconv98.bgl" "$d/b.bgl"
  for a in a b; do
    cp "$native/samples/cub_fs2002.mdl" "$d/alone_$a.mdl"
    "$native/quorvel-cli" update "$d/alone_$a.mdl" "$d/$a.bgl" --no-backup >/dev/null || return 1
  done
  cmp -s "$d/alone_a.mdl" "$d/alone_b.mdl" && return 1
  for round in 1 2 3 4 5; do
    cp "$native/samples/cub_fs2002.mdl" "$d/plane.mdl"
    wine64 "$win64/quorvel-cli.exe" update "$(winpath "$d/plane.mdl")" "$(winpath "$d/a.bgl")" --no-backup >/dev/null &
    a=$!
    wine64 "$win64/quorvel-cli.exe" update "$(winpath "$d/plane.mdl")" "$(winpath "$d/b.bgl")" --no-backup >/dev/null &
    b=$!
    wait "$a" || return 1
    wait "$b" || return 1
    cmp -s "$d/plane.mdl" "$d/alone_a.mdl" || cmp -s "$d/plane.mdl" "$d/alone_b.mdl" || {
      echo "round $round: a torn model"
      return 1
    }
  done
}
step "two updates of one model at once" two_updates_at_once

echo "quorvel-cli.exe: the settings and the simulators in the registry"
shellprog="$scratch/shell prog"
mkdir -p "$shellprog"
cp "$win64/quorvel-cli.exe" "$shellprog/"
# Quorvel.ini beside the program, byte for byte; the editor in the 32-bit
# view of HKEY_LOCAL_MACHINE.
config_in_registry() {
  wine64 "$shellprog/quorvel-cli.exe" config --editor 'C:\windows\notepad.exe' --assembler-dir 'C:\SCASM' \
    --source-dir 'D:\Src' >/dev/null || return 1
  cmp <(printf '[Assembler]\r\nC:\\SCASM\\\r\n[SourcePath]\r\nD:\\Src\\\r\n') "$shellprog/Quorvel.ini" || return 1
  wine64 reg query 'HKLM\Software\Wow6432Node\KOVA Systems\Quorvel' /v 'Editor Path/Name' | tr -d '\r' |
    grep -qF 'C:\windows\notepad.exe' || return 1
  wine64 "$shellprog/quorvel-cli.exe" config --json | tr -d '\r' | grep -qF '"editorPath": "C:\\windows\\notepad.exe"'
}
# A simulator of the 32-bit view, found by the Windows build in the registry
# and by the native build in the prefix's system.reg.
simulators_json() {  # FOLDER (as JSON spells it, ending in the separator) SEPARATOR
  printf '{"simulators": [{"caption": "Flight Simulator 2002", "shortName": "FltSim 2002", "exeName": "FS2002.exe", "folder": "%s", "aircraftFolder": "%sAircraft%s"}], "selected": 0, "groupShown": true, "launchCaption": "Launch FltSim 2002"}' "$1" "$1" "$2"
}
simulators_in_registry() {
  wine64 reg add 'HKLM\Software\Microsoft\Microsoft Games\Flight Simulator\8.0' /v 'EXE Path' /d 'C:\FS2002' \
    /reg:32 /f >/dev/null 2>&1 || return 1
  local windows native_out
  windows=$(wine64 "$shellprog/quorvel-cli.exe" simulators --json | tr -d '\r') || return 1
  diff <(simulators_json 'C:\\FS2002\\' '\\') <(printf '%s' "$windows") || return 1
  wineserver -k  # the registry reaches system.reg
  native_out=$("$native/quorvel-cli" simulators --json) || return 1
  diff <(simulators_json "$(realpath "$WINEPREFIX/drive_c")/FS2002/" /) <(printf '%s' "$native_out")
}
step "config writes Quorvel.ini and the editor's registry value" config_in_registry
step "simulators from the registry, and from the prefix on Linux" simulators_in_registry

echo "Tolvane.dll called from C"
cabi() {  # BITS BUILD
  local dir="$scratch/cabi$1"
  mkdir -p "$dir/sources"
  local args=() s name
  # Under 32 bits, every sample's listing from the native cycle is
  # assembled again; the code must be the native build's.
  if [ "$1" = 32 ]; then
    for s in "$nat"/*/; do
      name=$(basename "$s")
      cp "$nat/$name/$name.scx" "$dir/sources/$name.scx"
      args+=(--assemble "$(winpath "$dir/sources/$name.scx")")
    done
  fi
  local sample
  sample=$(ls "$native"/samples/*.mdl | head -n 1)
  "wine$1" "$2/load_tolvane.exe" "$(winpath "$PWD/$2/Tolvane.dll")" "$(winpath "$dir")" \
    --check "$(winpath "$PWD/$sample")" "${args[@]}" || return 1
  for s in "${args[@]}"; do
    [ "$s" = --assemble ] && continue
    name=$(basename "${s//\\//}" .scx)
    cmp "$nat/$name/$name.bgl" "$dir/sources/$name.bgl" || return 1
  done
}
bound_at_load() {  # BITS BUILD
  mkdir -p "$scratch/load$1"
  "wine$1" "$2/bind_at_load.exe" "$(winpath "$scratch/load$1")"
}
step "64-bit Tolvane.dll bound when the program loads" bound_at_load 64 "$win64"
step "64-bit Tolvane.dll: both exports by name" cabi 64 "$win64"
if [ -z "$no32" ]; then
  step "32-bit Tolvane.dll bound when the program loads" bound_at_load 32 "$win32"
  step "32-bit Tolvane.dll: both exports by name, every listing assembled as natively" cabi 32 "$win32"
elif [ "${CI:-}" = true ] && quorvel_kernel_runs_32bit; then
  # The setup installs 32-bit Wine wherever the kernel can run it.
  wine32_missing() { echo "$no32 (the setup installs it where the kernel runs 32-bit programs)"; return 1; }
  step "32-bit Wine runs the 32-bit Tolvane.dll" wine32_missing
else
  skipped=2
  echo "  SKIPPED  the 2 runs of the 32-bit Tolvane.dll: $no32"
fi

# Console callers answer on the console even where a display is there:
# Tolvane shows its own windows only to a windowed program, so a batch
# caller never waits for a click. A window would hang the run until the
# time limit.
echo "Tolvane's windows: none for console programs"
broken_model() {  # SAMPLE COPY: the copy's length field claims 20 bytes more (aafConv98 layout)
  cp "$1" "$2" && perl -e 'open my $f, "+<", $ARGV[0] or die; binmode $f; seek $f, 4604, 0; read $f, my $b, 4;
    seek $f, 4604, 0; print $f pack("V", unpack("V", $b) + 20); close $f or die' "$2"
}
cli_check_on_console() {
  local d="$scratch/console_check" out rc=0
  mkdir -p "$d"
  broken_model "$native/samples/cub_aafconv98.mdl" "$d/broken.mdl" || return 1
  out=$(with_display 120 "$loader64" "$win64/quorvel-cli.exe" check "$(winpath "$d/broken.mdl")" 2>&1) || rc=$?
  printf '%s\n' "$out" | tail -n 4
  # 1: a problem found and left as it was.
  [ "$rc" = 1 ] && grep -q 'Should continue another 20 bytes' <<<"$out" || return 1
  broken_model "$native/samples/cub_aafconv98.mdl" "$d/expected.mdl" && cmp "$d/expected.mdl" "$d/broken.mdl"
}
c_caller_on_console() {
  local d="$scratch/console_c" rc=0
  mkdir -p "$d"
  with_display 120 "$loader64" "$win64/load_tolvane.exe" "$(winpath "$PWD/$win64/Tolvane.dll")" "$(winpath "$d")" \
    --check "$(winpath "$PWD/$native/samples/cub_aafconv98.mdl")" >"$d/out" 2>"$d/err" || rc=$?
  tail -n 4 "$d/err"
  [ "$rc" = 0 ] && grep -q 'BGL terminated correctly as follows:' "$d/err"
}
if command -v xvfb-run >/dev/null; then
  step "quorvel-cli.exe check prints the log, no window, with a display there" cli_check_on_console
  step "a console C program's FnCheckMdl answers on its console, with a display there" c_caller_on_console
else
  skipped=$((${skipped:-0} + 2))
  echo "  SKIPPED  the 2 console runs with a display: xvfb-run is not installed"
fi

echo "Wine: $passed passed, $failed failed${skipped:+, $skipped skipped}"
[ "$failed" -eq 0 ]
