# Sourced by the scripts that drive the desktop program end to end: the run's folders and
# display set up and taken down, the program started
# from $work/start as $work/bin/orlimo (its output in $work/orlimo.log, its pid in $orlimo
# and added to pids), its windows found by title, typed into with xdotool, its end waited
# for; screenshots into $shots when that names a folder.

# begin_session PATH-TO-orlimo: the run's folder $work (removed at the end, with every
# process in pids), the program in $work/bin, so that the settings file beside it is this
# run's, a home and runtime folder of the run's own, and this X server's platform whatever
# the tester's desktop says (a Wayland session sets wayland).
begin_session() {
    local tool
    for tool in Xvfb openbox xdotool xprop xwininfo; do
        command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)" >&2; exit 1; }
    done
    work=$(mktemp -d)
    pids=()
    trap end_session EXIT
    mkdir -p "$work/bin" "$work/home" "$work/runtime" "$work/start" "$work/sheets"
    chmod 700 "$work/runtime"
    cp "$(realpath "$1")" "$work/bin/orlimo"
    export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb
    unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME WAYLAND_DISPLAY
}

end_session() {
    local pid
    for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}

# Xvfb, then openbox on it.
start_display() {
    start_xvfb "$work" 1024x768x24
    pids+=("$xvfb_pid")
    start_openbox "$work"
    pids+=("$openbox_pid")
}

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
        # The whole answer, then its first line: a reader that stops early would end
        # xdotool with SIGPIPE.
        window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true)
        window=${window%%$'\n'*}
        [[ -n "$window" ]] && { echo "$window"; return; }
        sleep 0.1
    done
    fail "no window titled \"$1\""
}

# wait_for_menu open|closed: a menu of the program's is shown beside its frame, or none is
# (a menu is a window of its own). A key that X sends while a menu holds the keyboard goes
# to that menu, even when the menu has closed by the time the program reads the key.
wait_for_menu() {
    local windows
    for _ in $(seq 300); do
        windows=$(xdotool search --onlyvisible --pid "$orlimo" 2>/dev/null | wc -l || true)
        [[ $1 == open && $windows -gt 1 || $1 == closed && $windows -eq 1 ]] && return
        sleep 0.1
    done
    fail "the menu is not $1"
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
    cmp -s "$file" <(printf '%b' "$expected") || fail "$file holds $(head -c 320 "$file" | od -c)"
}
