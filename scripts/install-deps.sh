#!/usr/bin/env bash
# Installs the Debian packages that building, testing, benchmarking and fuzzing need; with
# --programs only those that the two programs need to build and run; or the packages named
# as arguments (the benchmarks' peers). Only those that are missing. Runs apt-get as root,
# or through sudo otherwise.
set -euo pipefail

# What orlimo and orlimo-cli need to build and run: all that scripts/run.sh installs.
programs=(
    g++ cmake ninja-build pkg-config
    libedit-dev
    qt6-base-dev libxcb1-dev fonts-dejavu-core
)
# What the tests, the benchmarks and the fuzz targets need besides.
tests=(
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth openbox xdotool x11-utils fluxbox icewm i3-wm weston qt6-wayland
    clang libclang-rt-dev
    desktop-file-utils libxml2-utils shared-mime-info groff-base man-db file appstream
    dpkg-dev lintian dex libglib2.0-bin
)

if [[ ${1-} == --programs ]]; then
    packages=("${programs[@]}")
elif [[ $# -gt 0 ]]; then
    packages=("$@")
else
    packages=("${programs[@]}" "${tests[@]}")
fi

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
