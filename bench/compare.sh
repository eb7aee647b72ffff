#!/usr/bin/env bash
# Times orlimo-cli against bc -l, calc, qalc and python3 on one generated workload, written
# in each one's own syntax with every statement printing its result: v1 = 1.5, then cycles
# of four statements, one a line. Prints a Markdown table of the median wall time, the
# peak resident size and the statements per second of each. Measures only; no CI step.
#
#   bash bench/compare.sh [--runs N] [--lines N] [--qalc-lines N] [--cli PATH]
# Without --cli it builds orlimo-cli in the default preset first.
set -euo pipefail

runs=5
lines=100000
qalc_lines=2000 # qalc pauses between lines; its rate is scaled from fewer of them
cli=

usage() { sed -n '7,8s/^# *//p' "$0" >&2; exit 2; }
while [[ $# -gt 0 ]]; do
    case "$1" in
    --runs) runs=$2; shift 2 ;;
    --lines) lines=$2; shift 2 ;;
    --qalc-lines) qalc_lines=$2; shift 2 ;;
    --cli) cli=$(realpath "$2"); shift 2 ;;
    *) usage ;;
    esac
done
for number in "$runs" "$lines" "$qalc_lines"; do
    [[ "$number" =~ ^[1-9][0-9]*$ ]] || usage
done
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh bc apcalc qalc python3 time >&2
if [[ -z "$cli" ]]; then
    bash scripts/build.sh default orlimo-cli >&2
    cli=build/default/bin/orlimo-cli
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# write_workload COUNT FIRST S1 S2 S3 S4: FIRST, then S1 to S4 in turn, COUNT lines.
write_workload() {
    local count=$1
    shift
    awk -v count="$count" -v first="$1" -v s1="$2" -v s2="$3" -v s3="$4" -v s4="$5" 'BEGIN {
        cycle[0] = s1; cycle[1] = s2; cycle[2] = s3; cycle[3] = s4
        print first
        for (i = 1; i < count; i++) print cycle[(i - 1) % 4]
    }'
}

# Each tool in its own syntax. bc prints a bare expression, so the assignments stand in
# parentheses; calc prints with "print"; qalc's ":=" assigns and shows the value; python3
# prints with print(). Each line of a workload prints exactly one line.
orlimo=('v1 = 1.5' 'v2 = v1*2 + 3/v1 - v1^2' 'v3 = sqrt(v2*v2+1)' 'v4 = sin(v1)+cos(v1)+ln(v1)' 'v1 = v1+0.001')
bc=('(v1 = 1.5)' '(v2 = v1*2 + 3/v1 - v1^2)' '(v3 = sqrt(v2*v2+1))' '(v4 = s(v1)+c(v1)+l(v1))' '(v1 = v1+0.001)')
calc=('print v1 = 1.5' 'print v2 = v1*2 + 3/v1 - v1^2' 'print v3 = sqrt(v2*v2+1)'
    'print v4 = sin(v1)+cos(v1)+ln(v1)' 'print v1 = v1+0.001')
qalc=('v1 := 1.5' 'v2 := v1*2 + 3/v1 - v1^2' 'v3 := sqrt(v2*v2+1)' 'v4 := sin(v1)+cos(v1)+ln(v1)' 'v1 := v1+0.001')
python=('v1 = 1.5; print(v1)' 'v2 = v1*2 + 3/v1 - v1**2; print(v2)' 'v3 = sqrt(v2*v2+1); print(v3)'
    'v4 = sin(v1)+cos(v1)+ln(v1); print(v4)' 'v1 = v1+0.001; print(v1)')
write_workload "$lines" "${orlimo[@]}" >"$work/orlimo.txt"
write_workload "$qalc_lines" "${orlimo[@]}" >"$work/orlimo_qalc.txt"
write_workload "$lines" "${bc[@]}" >"$work/bc.txt"
write_workload "$lines" "${calc[@]}" >"$work/calc.txt"
write_workload "$qalc_lines" "${qalc[@]}" >"$work/qalc.txt"
{
    echo 'from math import sqrt, sin, cos, log as ln'
    write_workload "$lines" "${python[@]}"
} >"$work/python.py"

export BC_LINE_LENGTH=0 # one line per result, however long

# tool_command NAME: the command line and the input file of the named tool.
tool_command() {
    case "$1" in
    orlimo-cli) command=("$cli"); input=$work/orlimo.txt ;;
    orlimo-cli-qalc) command=("$cli"); input=$work/orlimo_qalc.txt ;;
    bc) command=(bc -q -l); input=$work/bc.txt ;;
    calc) command=(calc -q -p); input=$work/calc.txt ;;
    qalc) command=(qalc -defaults -t -s "color 0" -s "angle 1" -f "$work/qalc.txt"); input=/dev/null ;;
    python3) command=(/usr/bin/python3 "$work/python.py"); input=/dev/null ;;
    esac
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# measure NAME STATEMENTS [RUNS]: runs the tool RUNS times (default --runs) and sets
# seconds and kilobytes to the medians of wall time and peak resident size, after checking
# that every statement printed its line. The last run's output stays in $work/out.
measure() {
    local name=$1 statements=$2 count=${3:-$runs} run start end printed
    tool_command "$name"
    : >"$work/seconds"
    : >"$work/kilobytes"
    for ((run = 0; run < count; run++)); do
        start=$EPOCHREALTIME
        if ! /usr/bin/time -f '%M' -o "$work/time" "${command[@]}" <"$input" >"$work/out"; then
            echo "$name failed" >&2
            exit 1
        fi
        end=$EPOCHREALTIME
        echo "$end - $start" | bc -l >>"$work/seconds"
        tail -n 1 "$work/time" >>"$work/kilobytes"
        printed=$(wc -l <"$work/out")
        if [[ "$printed" -ne "$statements" ]]; then
            echo "$name printed $printed lines for $statements statements" >&2
            exit 1
        fi
    done
    seconds=$(median <"$work/seconds")
    kilobytes=$(median <"$work/kilobytes")
}

# The last result as a number, to see that every tool computed the same.
last_value() { tail -n 1 "$work/out" | sed 's/.*= *//' | awk '{ printf "%.9g\n", $1 }'; }

cpu=$(grep -m 1 'model name' /proc/cpuinfo | sed 's/.*: //')
echo "Workload: $lines statements ($qalc_lines for qalc), median of $runs runs; $(nproc --all) CPUs, $cpu"
echo
echo "| program | statements | median wall time (s) | peak RSS (MB) | statements/s | ratio to orlimo-cli | orlimo-cli faster by |"
echo "|---|---:|---:|---:|---:|---:|---:|"

measure orlimo-cli "$lines"
orlimo_rate=$(echo "$lines / $seconds" | bc -l)
orlimo_last=$(last_value)
orlimo_row=("$seconds" "$kilobytes")
measure orlimo-cli-qalc "$qalc_lines" 1
orlimo_qalc_last=$(last_value)

row() {
    local name=$1 statements=$2 rate
    rate=$(echo "$statements / $3" | bc -l)
    awk -v name="$name" -v n="$statements" -v s="$3" -v kb="$4" -v r="$rate" -v o="$orlimo_rate" \
        'BEGIN { printf "| %s | %d | %.3f | %.1f | %.0f | %.3g | %.1f |\n", name, n, s, kb / 1024, r, r / o, o / r }'
}

row orlimo-cli "$lines" "${orlimo_row[@]}"
for tool in bc calc qalc python3; do
    statements=$lines
    expected=$orlimo_last
    if [[ $tool == qalc ]]; then
        statements=$qalc_lines
        expected=$orlimo_qalc_last
    fi
    measure "$tool" "$statements"
    label=$tool
    [[ $tool == bc ]] && label='bc -l'
    row "$label" "$statements" "$seconds" "$kilobytes"
    [[ "$(last_value)" == "$expected" ]] || echo "warning: $tool ends with $(last_value), orlimo-cli with $expected" >&2
done
