#!/usr/bin/env bash
# Times a typed line in the desktop program with and without the recovery file kept after
# it (bench/typing_bench.cpp), offscreen, the cases interleaved over several repetitions,
# and the recovery file's replace alone, flushed to the disk or not. The program's files go
# into a fresh folder under TMPDIR (on this file system, then). Prints Markdown tables of
# medians. Measures only; no CI step.
#
#   bash bench/typing.sh [--repetitions N] [--cpu N] [--bench PATH]
# --cpu pins the benchmark to that CPU; without --bench it builds typing_bench first.
set -euo pipefail

repetitions=8
cpu=
bench=

usage() { sed -n '8,9s/^# *//p' "$0" >&2; exit 2; }
while [[ $# -gt 0 ]]; do
    case "$1" in
    --repetitions) repetitions=$2; shift 2 ;;
    --cpu) cpu=$2; shift 2 ;;
    --bench) bench=$(realpath "$2"); shift 2 ;;
    *) usage ;;
    esac
done
[[ "$repetitions" =~ ^[1-9][0-9]*$ ]] || usage
[[ -z "$cpu" || "$cpu" =~ ^[0-9]+$ ]] || usage
cd "$(dirname "$0")/.."
if [[ -z "$bench" ]]; then
    bash scripts/build.sh default typing_bench >&2
    bench=build/default/bin/typing_bench
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
pin=()
[[ -z "$cpu" ]] || pin=(taskset -c "$cpu")
env HOME="$work" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen "${pin[@]}" "$bench" \
    --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
    --benchmark_min_time=0.2 --benchmark_format=json >"$work/out.json" 2>/dev/null

python3 - "$work/out.json" "$(findmnt -n -o FSTYPE -T "${TMPDIR:-/tmp}")" <<'PY'
import json, statistics, sys

runs = [b for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("run_type") == "iteration"]
def args(name):
    parts = name.split("/")[1:]
    return {k: int(v) for k, v in (p.split(":") for p in parts if ":" in p)}
def median(kind, want, field):
    values = [b[field] for b in runs if b["name"].startswith(kind) and args(b["name"]) == want]
    return statistics.median(values)

print(f"A typed line, CPU of the process per line (µs), the program's files on {sys.argv[2]}")
print()
print("| variables | line | pause | without | with recovery | difference | the keeping itself |")
print("|---:|---|---:|---:|---:|---:|---:|")
for variables in (3, 100, 1000):
    for keys in (1, 0):
        for pause in (0, 50):
            case = {"variables": variables, "keys": keys, "pause_ms": pause}
            without = median("BM_TypedLine", case, "without_us")
            with_ = median("BM_TypedLine", case, "with_us")
            keep = median("BM_TypedLine", case, "keep_us")
            line = "typed, Enter" if keys else "Enter"
            print(f"| {variables:,} | {line} | {pause} ms | {without:.0f} | {with_:.0f} | "
                  f"{100 * (with_ - without) / without:+.1f} % | {keep:.0f} ({100 * keep / without:.1f} %) |")
print()
print("The recovery file's replace alone (µs per replace)")
print()
print("| variables | flushed to the disk | name | wall | CPU |")
print("|---:|---|---|---:|---:|")
for variables in (3, 1000):
    for fsync in (0, 1):
        for in_place in (0, 1):
            case = {"variables": variables, "fsync": fsync, "in_place": in_place}
            wall = median("BM_ReplaceRecoveryFile", case, "real_time")
            cpu = median("BM_ReplaceRecoveryFile", case, "cpu_time")
            name = "one name replaced" if in_place else "the next number, the last removed"
            print(f"| {variables:,} | {'yes' if fsync else 'no'} | {name} | {wall:.0f} | {cpu:.0f} |")
PY
