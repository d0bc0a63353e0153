#!/bin/sh
# The real program, started as a user starts it, under a virtual X server,
# from a program folder of its own with a fresh configuration folder:
#   a first run shows the configuration window first;
#   with settings made by quorvel-cli config, the splash "About Quorvel".
# The windows are found by their titles among the X server's windows.
# usage: start_program.sh BUILD
set -u
build=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel_start_XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/prog" "$work/config" "$work/src" "$work/asm"
for f in quorvel quorvel-cli Tolvane.so TolvaneQt.so mdl610a.mod mdl612a.mod mdl712a.mod mdl713a.mod \
         Quorvel.html Tolvane.html; do
  cp "$build/$f" "$work/prog/" || exit 1
done
export XDG_CONFIG_HOME="$work/config" WINEPREFIX="$work/no_wine"

# first_window TITLE: starts the program, waits up to 20 s for a window of
# that title, and ends the program; fails when it never comes.
first_window() {
  xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    "$1" & pid=$!
    i=0
    while [ $i -lt 100 ]; do
      if xwininfo -root -tree 2>/dev/null | grep -q "\"$2\""; then
        xwininfo -root -tree | grep -c "\"Quorvel Default Directories\"" > "$3"
        kill $pid; wait $pid 2>/dev/null; exit 0
      fi
      kill -0 $pid 2>/dev/null || exit 1
      sleep 0.2; i=$((i + 1))
    done
    kill $pid; exit 1' sh "$work/prog/quorvel" "$1" "$work/config_windows"
}

status=0
if first_window "Quorvel Default Directories"; then
  echo "ok    a first run shows the configuration window"
else
  echo "FAIL  a first run shows no configuration window"; status=1
fi

"$work/prog/quorvel-cli" config --assembler-dir "$work/asm" --source-dir "$work/src" --editor /bin/true >/dev/null || exit 1
if first_window "About Quorvel" && [ "$(cat "$work/config_windows")" = 0 ]; then
  echo "ok    with settings in place the splash comes first"
else
  echo "FAIL  with settings in place no splash, or the configuration window as well"; status=1
fi
exit $status
