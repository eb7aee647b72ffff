#!/usr/bin/env bash
# Times the desktop program's start under Xvfb, side by side with the peer calculators that
# are installed (speedcrunch is installed when missing): from the launch to the window
# mapped, to the program ready for typing, and to the window closed by typed keys (see
# bench/startup_probe.py). Each run gets a fresh Xvfb, HOME and runtime folder, and Orlimo
# a fresh folder of its own, since its settings file sits beside it. Prints a Markdown
# table of medians. Measures only; no CI step.
#
#   bash bench/startup.sh [--runs N] [--cpu N] [--program PATH]
# --cpu pins each program (not Xvfb) to that CPU; without --program it builds orlimo first.
set -euo pipefail

runs=5
cpu=
program=

usage() { sed -n '9,10s/^# *//p' "$0" >&2; exit 2; }
while [[ $# -gt 0 ]]; do
    case "$1" in
    --runs) runs=$2; shift 2 ;;
    --cpu) cpu=$2; shift 2 ;;
    --program) program=$(realpath "$2"); shift 2 ;;
    *) usage ;;
    esac
done
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || usage
[[ -z "$cpu" || "$cpu" =~ ^[0-9]+$ ]] || usage
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh xvfb xauth python3 python3-xlib speedcrunch >&2
if [[ -z "$program" ]]; then
    bash scripts/build.sh default orlimo >&2
    program=$PWD/build/default/bin/orlimo
fi
probe=$PWD/bench/startup_probe.py

source scripts/x-display.sh
fail() { echo "startup.sh: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$work"' EXIT

# measure KEYS COMMAND...: one run of the probe in fresh surroundings.
measure() {
    local keys=$1 run
    shift
    run=$(mktemp -d "$work/run.XXXXXX")
    mkdir -p "$run/home" "$run/runtime" "$run/program"
    chmod 0700 "$run/runtime"
    local command=("$@")
    if [[ "$1" == "$program" ]]; then
        cp "$program" "$run/program/orlimo"
        cp "$(dirname "$program")/orlimo.hlp" "$run/program/"
        command=("$run/program/orlimo")
    fi
    [[ -z "$cpu" ]] || command=(taskset -c "$cpu" "${command[@]}")
    start_xvfb "$work" 1280x1024x24
    (cd "$run" && HOME=$run/home XDG_RUNTIME_DIR=$run/runtime /usr/bin/python3 "$probe" "$keys" "${command[@]}")
    stop_xvfb
    rm -rf "$run"
}

median() { sort -g | awk '{ value[NR] = $1 } END { print (NR % 2) ? value[(NR + 1) / 2] : (value[NR / 2] + value[NR / 2 + 1]) / 2 }'; }

# Each program with the keys that close its window.
programs=("$program")
keys=("e x i t Return")
names=("orlimo")
for peer in speedcrunch qalculate-gtk galculator kcalc; do
    if command -v "$peer" >/dev/null; then
        programs+=("$(command -v "$peer")")
        keys+=("Control_L+q")
        names+=("$peer")
    fi
done

echo "| program | window mapped (s) | ready for typing (s) | closed by typed keys (s) |"
echo "|---|---:|---:|---:|"
for i in "${!programs[@]}"; do
    measure "${keys[$i]}" "${programs[$i]}" >/dev/null # warms the caches
    for _ in $(seq "$runs"); do
        measure "${keys[$i]}" "${programs[$i]}"
    done >"$work/times"
    printf '| %s | %.3f | %.3f | %.3f |\n' "${names[$i]}" \
        "$(cut -d' ' -f1 "$work/times" | median)" "$(cut -d' ' -f2 "$work/times" | median)" \
        "$(cut -d' ' -f3 "$work/times" | median)"
done
