#!/usr/bin/env bash
# Installs the Debian packages that building, testing, benchmarking and fuzzing need, or
# the packages named as arguments (the benchmarks' peers), only those that are missing.
# Runs apt-get as root, or through sudo otherwise.
set -euo pipefail

packages=("$@")
[[ ${#packages[@]} -gt 0 ]] || packages=(
    g++ cmake ninja-build pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    libedit-dev
    qt6-base-dev libxcb1-dev fonts-dejavu-core
    xvfb xauth openbox xdotool x11-utils fluxbox icewm i3-wm weston qt6-wayland
    clang libclang-rt-dev
    desktop-file-utils libxml2-utils shared-mime-info groff-base man-db file appstream
    dpkg-dev lintian dex libglib2.0-bin
)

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
