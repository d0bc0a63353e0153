#!/usr/bin/env bash
# Builds Quorvel, runs the main job on the bundled sample models, then
# starts the desktop program when there is a display to show it on (and
# says how to start it when there is none). It never waits for the window.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/script_args.sh
quorvel_script_args "$@"
source scripts/setup.sh
quorvel_install
quorvel_build build
status=0
scripts/main_job.sh build || status=$?

if [ ! -x build/quorvel ]; then
  echo "The desktop program was not built (Qt 6 is missing: apt-get install qt6-base-dev)."
elif [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Starting the desktop program: build/quorvel"
  nohup build/quorvel >/dev/null 2>&1 &
else
  echo "No display here: start the desktop program from a desktop session with  build/quorvel"
fi
exit "$status"
