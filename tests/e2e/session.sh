# Sourced by the scripts that drive the desktop program end to end: the program started
# from $work/start as $work/bin/orlimo (its output in $work/orlimo.log, its pid in $orlimo
# and added to pids), its windows found by title, typed into with xdotool, its end waited
# for; screenshots into $shots when that names a folder.

fail() {
    echo "FAILED: $*" >&2
    [[ ! -s "$work/orlimo.log" ]] || sed "s/^/orlimo: /" "$work/orlimo.log" >&2
    exit 1
}

shot() { [[ -z "$shots" ]] || import -window root "$shots/$1.png"; }

# wait_for_title PATTERN: the id of the window whose whole title matches PATTERN (an
# extended regular expression: "(" and "." need a backslash), once it is shown.
# (xdotool's own --sync can miss a window that is mapped while it starts.)
wait_for_title() {
    local window
    for _ in $(seq 600); do
        window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
        [[ -n "$window" ]] && { echo "$window"; return; }
        sleep 0.1
    done
    fail "no window titled \"$1\""
}

# start_program [WORKSHEET]: runs orlimo from the start folder.
start_program() {
    (cd "$work/start" && exec "$work/bin/orlimo" "$@") >>"$work/orlimo.log" 2>&1 &
    orlimo=$!
    pids+=("$orlimo")
}

# A click on the frame's client area makes it the active window, as a person would.
click_frame() {
    local window=$1 X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 20)) click 1
}

type_line() {
    xdotool type --delay 25 "$1"
    xdotool key Return
}

# wait_for_exit [STATUS]: orlimo ends, with that status (0 when not given).
wait_for_exit() {
    local status=0 expected=${1:-0}
    timeout 60 tail --pid="$orlimo" -f /dev/null || fail "orlimo did not end"
    wait "$orlimo" || status=$?
    [[ $status -eq $expected ]] || fail "orlimo ended with status $status, not $expected: $(cat "$work/orlimo.log")"
}

expect_bytes() {
    local file=$1 expected=$2
    [[ -f "$file" ]] || fail "$file was not written"
    cmp -s "$file" <(printf '%b' "$expected") || fail "$file holds $(od -c "$file" | head -n 20)"
}
