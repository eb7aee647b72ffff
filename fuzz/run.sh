#!/usr/bin/env bash
# Builds the fuzz preset and runs its libFuzzer targets side by side, each for SECONDS
# (default 60) from its seeds in fuzz/corpus/TARGET, keeping the inputs it adds in
# build/fuzz/corpus/TARGET and what it finds in build/fuzz/findings/TARGET. SECONDS 0 runs
# every seed once and fuzzes nothing (as CI does). Prints each target's executions and
# findings, and exits 1 when a target found something or failed.
# Usage: bash fuzz/run.sh [line|worksheet|settings|all] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

all_targets=(line worksheet settings)
choice=${1:-all}
seconds=${2:-60}
targets=("${all_targets[@]}")
[[ $choice == all ]] || targets=("$choice")
for target in "${targets[@]}"; do
    [[ -d fuzz/corpus/$target ]] || { echo "unknown target: $target (line, worksheet, settings or all)" >&2; exit 2; }
done
[[ $seconds =~ ^[0-9]+$ ]] || { echo "SECONDS must be a whole number, not $seconds" >&2; exit 2; }

bash scripts/build.sh fuzz
bin=build/fuzz/bin
out=build/fuzz

# The targets rely on AddressSanitizer to catch a read or write past InputBuffer.
if bounds=$("$bin/input_buffer_bounds" 2>&1) ||
    ! grep -q "global-buffer-overflow" <<<"$bounds" || ! grep -q "'InputBuffer'" <<<"$bounds"; then
    echo "A read past InputBuffer was not reported as a global-buffer-overflow:" >&2
    echo "$bounds" >&2
    exit 1
fi
echo "InputBuffer: a read of the byte past its 202 is reported as a global-buffer-overflow."

declare -A dictionary=([line]=line [worksheet]=line [settings]=settings)
declare -A longest_input=([line]=256 [worksheet]=8192 [settings]=4096)

run_target() {
    local target=$1 log=$out/logs/$1.log findings=$out/findings/$1
    local options=(-print_final_stats=1 -timeout=10 -artifact_prefix="$findings/"
        -dict="fuzz/${dictionary[$target]}.dict" -max_len="${longest_input[$target]}")
    mkdir -p "$findings" "$out/corpus/$target"
    if [[ $seconds -eq 0 ]]; then
        "$bin/fuzz_$target" "${options[@]}" -runs=0 "fuzz/corpus/$target" >"$log" 2>&1
    else
        "$bin/fuzz_$target" "${options[@]}" -max_total_time="$seconds" \
            "$out/corpus/$target" "fuzz/corpus/$target" >"$log" 2>&1
    fi
}

mkdir -p "$out/logs"
started=$out/logs/started
touch "$started"
declare -A status
for target in "${targets[@]}"; do
    run_target "$target" &
    status[$target]=$!
done
failed=0
for target in "${targets[@]}"; do
    wait "${status[$target]}" && status[$target]=0 || status[$target]=$?
done

printf '%-10s %8s %12s %10s %8s %9s\n' target seconds executions "exec/s" corpus findings
for target in "${targets[@]}"; do
    log=$out/logs/$target.log
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    corpus=$(grep -o 'corp: [0-9]*' "$log" | tail -1 | cut -d' ' -f2 || true)
    found=()
    while IFS= read -r artifact; do found+=("$artifact"); done < <(
        find "$out/findings/$target" -type f -newer "$started" \
            \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \))
    printf '%-10s %8s %12s %10s %8s %9s\n' "$target" "$seconds" "${executions:-?}" "${rate:-?}" \
        "${corpus:-?}" "${#found[@]}"
    for artifact in "${found[@]}"; do
        echo "  finding: $artifact"
        grep -m1 -E '^\*\*\* Broken rule|^==[0-9]+==ERROR|runtime error' "$log" | sed 's/^/    /' || true
    done
    if [[ ${#found[@]} -gt 0 || ${status[$target]} -ne 0 ]]; then
        echo "  log: $log"
        failed=1
    fi
done
exit "$failed"
