#!/usr/bin/env bash
# Builds Quorvel and runs the main job on the bundled sample models.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
quorvel_install
quorvel_build build
exec scripts/main_job.sh build
