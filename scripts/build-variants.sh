#!/usr/bin/env bash
# Builds as a packager or a server would, outside the presets, with warnings as errors: every
# build type beside the presets' own, the console program alone without Qt (its tests run
# too), and the programs without the tests. Each in build/variant-NAME/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

build() {
    local name=$1
    shift
    cmake -S . -B "build/variant-$name" -G Ninja -DORLIMO_WERROR=ON "$@" >/dev/null
    cmake --build "build/variant-$name"
}

build release -DCMAKE_BUILD_TYPE=Release
build minsizerel-no-gui -DCMAKE_BUILD_TYPE=MinSizeRel -DORLIMO_GUI=OFF
ctest --test-dir build/variant-minsizerel-no-gui -j "$(nproc)"
build debug-no-tests -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=OFF
[[ -x build/variant-debug-no-tests/bin/orlimo && -x build/variant-debug-no-tests/bin/orlimo-cli ]]
