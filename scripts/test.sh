#!/usr/bin/env bash
# Builds one preset ("default" or "asan") and runs every test of it.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
bash scripts/build.sh "$preset"
ctest --preset "$preset" -j "$(nproc)"
