#!/usr/bin/env bash
# Builds the two programs, with only the packages they need, and starts the desktop program
# (which runs orlimo-cli where there is no display); arguments go to the program. What
# apt and the build say goes to standard error: standard output is the program's alone.
set -euo pipefail
cd "$(dirname "$0")/.."
{
    bash scripts/install-deps.sh --programs
    # A build folder made here leaves out the tests, which need packages of their own;
    # scripts/build.sh adds them.
    [[ -f build/default/CMakeCache.txt ]] || cmake --preset default -DBUILD_TESTING=OFF >/dev/null
    cmake --build --preset default --target orlimo orlimo-cli
} >&2
exec build/default/bin/orlimo "$@"
