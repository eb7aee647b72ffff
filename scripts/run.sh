#!/usr/bin/env bash
# Builds Orlimo and starts the desktop program (orlimo-cli where there is no display);
# arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh default
exec build/default/bin/orlimo "$@"
