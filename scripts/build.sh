#!/usr/bin/env bash
# Installs what is missing, then configures and builds one preset (default: "default"),
# or only the target named after it.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
bash scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" ${2:+--target "$2"}
