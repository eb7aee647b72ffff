#!/usr/bin/env bash
# Builds Orlimo and starts it; arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh default
exec build/default/bin/orlimo-cli "$@"
