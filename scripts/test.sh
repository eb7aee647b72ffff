#!/usr/bin/env bash
# Builds one preset ("default" or "asan") and runs every test of it.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
bash scripts/build.sh "$preset"
# The tests' own home and XDG folders (the test presets point there), fresh for each run,
# so no test reads or writes the tester's files.
home=build/$preset/test-home
rm -rf "$home"
mkdir -p -m 0700 "$home" "$home/.config" "$home/.cache" "$home/.local/share" "$home/.local/state" "$home/runtime"
ctest --preset "$preset" -j "$(nproc)"
