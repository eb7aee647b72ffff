# Sourced by the scripts that drive the desktop program: Xvfb on a free display, then
# openbox on it, each waited for; on failure the caller's fail() gets the server's log.
# The waits are long: tests run beside these keep every CPU busy.

# start_xvfb FOLDER SIZE: sets DISPLAY and xvfb_pid. Xvfb writes the number of the free
# display it took to the file given as descriptor 3. Each call starts a fresh server.
start_xvfb() {
    rm -f "$1/display"
    Xvfb -displayfd 3 -screen 0 "$2" -nolisten tcp 3>"$1/display" >"$1/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 600); do [[ -s "$1/display" ]] && break; sleep 0.1; done
    [[ -s "$1/display" ]] || fail "Xvfb did not start: $(cat "$1/xvfb.log")"
    export DISPLAY=:$(head -n 1 "$1/display")
}

# stop_xvfb: ends the server start_xvfb started, if any, and waits for it.
stop_xvfb() {
    [[ -z "${xvfb_pid:-}" ]] || { kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null || true; }
    xvfb_pid=
}

# start_openbox FOLDER: sets openbox_pid. Its theme is loaded last; a window mapped before
# that may never be managed.
start_openbox() {
    openbox >"$1/openbox.log" 2>&1 &
    openbox_pid=$!
    for _ in $(seq 600); do [[ $(xprop -root _OB_THEME 2>/dev/null) == *=* ]] && break; sleep 0.1; done
    [[ $(xprop -root _OB_THEME) == *=* ]] || fail "openbox did not start: $(cat "$1/openbox.log")"
}
