#!/usr/bin/env bash
# Times the desktop program opening worksheets (bench/open_bench.cpp), offscreen and on an
# X server (Xvfb), one case a process so that each peak resident size is that case's own.
# Prints a Markdown table. Measures only; no CI step.
#
#   bash bench/open.sh [--bench PATH]
# Without --bench it builds open_bench in the default preset first.
set -euo pipefail
bench=
while [[ $# -gt 0 ]]; do
    case "$1" in
    --bench) bench=$(realpath "$2"); shift 2 ;;
    *) sed -n '6,7s/^# *//p' "$0" >&2; exit 2 ;;
    esac
done
cd "$(dirname "$0")/.."
if [[ -z "$bench" ]]; then
    bash scripts/build.sh default open_bench >&2
    bench=build/default/bin/open_bench
fi

source scripts/x-display.sh
fail() { echo "open.sh: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime HOME=$work

start_xvfb "$work" 1024x768x24
display=$DISPLAY
unset DISPLAY

cases=(BM_OpenWorkload/1000 BM_OpenWorkload/10000 BM_OpenWorkload/100000 BM_OpenWorkload/1000000
    BM_OpenDistinctVariables/1000)
echo "Opening a worksheet, to both panes painted; $(nproc --all) CPUs, $(grep -m 1 'model name' /proc/cpuinfo | sed 's/.*: //')"
echo
echo "| worksheet | display | time (ms) | lines/s | peak RSS (MB) |"
echo "|---|---|---:|---:|---:|"
for platform in offscreen xcb; do
    for name in "${cases[@]}"; do
        if [[ $platform == offscreen ]]; then
            env QT_QPA_PLATFORM=offscreen "$bench" --benchmark_filter="^$name\$" --benchmark_format=json >"$work/out.json" 2>/dev/null
        else
            env -u QT_QPA_PLATFORM DISPLAY="$display" "$bench" --benchmark_filter="^$name\$" --benchmark_format=json >"$work/out.json" 2>/dev/null
        fi
        python3 - "$work/out.json" "$name" "$platform" <<'PY'
import json, sys
run = json.load(open(sys.argv[1]))["benchmarks"][0]
kind, lines = sys.argv[2].split("/")
what = f"{int(lines):,} lines of the compare.sh workload" if kind == "BM_OpenWorkload" else f"{int(lines):,} distinct variables (MaxVar 1000)"
where = "offscreen" if sys.argv[3] == "offscreen" else "Xvfb"
print(f"| {what} | {where} | {run['real_time']:.0f} | {run['lines/s']:.0f} | {run['peak_MB']:.1f} |")
PY
    done
done
