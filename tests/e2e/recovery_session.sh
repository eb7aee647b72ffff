#!/usr/bin/env bash
# Sessions that do not end normally, on a real X server (Xvfb) under a window manager
# (openbox), typed with xdotool. A worksheet opened and lines typed, then the program
# killed (SIGKILL): the next start asks, Yes brings the variables back under the
# worksheet's name, marked "(recovered)", and File Save asks for the name. Killed again
# and answered No: the file goes. SIGTERM ends the program as a close does (the exit save
# written), the recovery file kept; a second SIGTERM while the first waits for an open
# dialog ends it at once, the recovery file kept. The X server gone takes the program with
# it and leaves the recovery file too.
#
#   bash tests/e2e/recovery_session.sh PATH-TO-orlimo [SCREENSHOT-FOLDER]
set -euo pipefail
source "$(dirname "$0")/../../scripts/x-display.sh"
source "$(dirname "$0")/session.sh"

shots=${2:-}
begin_session "$1"
# The user's folders are this run's too.
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
settings=$work/bin/orlimo.ini
state=$work/state/orlimo

recovery_files() { find "$state" -name '*.recovery' 2>/dev/null | sort; }

# wait_for_recovery TEXT: this run's one recovery file, once it holds TEXT.
wait_for_recovery() {
    local files
    for _ in $(seq 300); do
        files=$(recovery_files)
        if [[ -n "$files" && $(wc -l <<<"$files") -eq 1 ]] && grep -aqF "$1" "$files"; then
            echo "$files"
            return
        fi
        sleep 0.1
    done
    fail "no one recovery file holding \"$1\": $(recovery_files)"
}

# wait_for_question: the question's box, shown over a frame still titled Orlimo.
wait_for_question() {
    local window
    for _ in $(seq 600); do
        for window in $(xdotool search --onlyvisible --name '^Orlimo$' 2>/dev/null || true); do
            if [[ $(xprop -id "$window" WM_TRANSIENT_FOR 2>/dev/null) == *window\ id* ]]; then
                echo "$window"
                return
            fi
        done
        sleep 0.1
    done
    fail "no question came up"
}

# answer_question KEY: y or n on the question's box, once the window manager has made it
# the active window.
answer_question() {
    local box
    box=$(wait_for_question)
    for _ in $(seq 300); do [[ $(xdotool getactivewindow 2>/dev/null) == "$box" ]] && break; sleep 0.1; done
    [[ $(xdotool getactivewindow 2>/dev/null) == "$box" ]] || fail "the question never became the active window"
    shot "question-$1"
    xdotool key "$1"
}

kill_program() {
    kill -KILL "$orlimo"
    wait_for_exit 137
}

# First session: a worksheet on the command line, two lines typed, then killed.
printf 'w = 5\r\n' >"$work/sheets/work.olm"
start_display
start_program ../sheets/work.olm
click_frame "$(wait_for_title "Orlimo - work.olm")"
type_line "rate = 1/3"
type_line "n = 2^10"
left=$(wait_for_recovery "n = 1024")
kill_program
[[ -f "$left" ]] || fail "the kill took the recovery file"

# Yes: the variables, the name and the folder back, and File Save asks for the name.
start_program
answer_question y
frame=$(wait_for_title "Orlimo - work\\.olm \\(recovered\\)")
click_frame "$frame"
shot restored
[[ ! -e "$left" ]] || fail "the restored session's file is still there"
wait_for_recovery "n = 1024" >/dev/null
xdotool key alt+f
wait_for_menu open
xdotool key s
dialog=$(wait_for_title "Save As")
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
xdotool key ctrl+a
xdotool type --delay 25 "$work/sheets/recovered"
xdotool key Return
wait_for_title "Orlimo - $work/sheets/recovered.olm" >/dev/null
expect_bytes "$work/sheets/recovered.olm" "w = 5\r\nrate = 0.333333333333333\r\nn = 1024\r\n"
expect_bytes "$work/sheets/work.olm" "w = 5\r\n"
type_line "quit"
wait_for_exit
[[ -z $(recovery_files) ]] || fail "quit left $(recovery_files)"

# No: the file goes, and the start goes on with a new worksheet.
start_program
click_frame "$(wait_for_title Orlimo)"
type_line "c = 1"
left=$(wait_for_recovery "c = 1")
kill_program
start_program
answer_question n
for _ in $(seq 300); do [[ $(xdotool search --onlyvisible --name '^Orlimo$' | wc -l) -eq 1 ]] && break; sleep 0.1; done
own=$(wait_for_recovery "deg = 0.0174532925199433")
[[ ! -e "$left" && "$own" != "$left" ]] || fail "No left $left"

# SIGTERM (a logout): the exit save runs, and the recovery file stays for the next start.
rm -f "$settings"
kill -TERM "$orlimo"
wait_for_exit
grep -q '^SaveLayout=' "$settings" || fail "no exit save on SIGTERM: $(cat "$settings" 2>/dev/null)"
[[ $(wait_for_recovery "deg = 0.0174532925199433") == "$own" ]] || fail "SIGTERM took the recovery file"

# A second SIGTERM while the first waits for the About dialog ends the program at once.
start_program
answer_question n
click_frame "$(wait_for_title Orlimo)"
type_line "d = 4"
wait_for_recovery "d = 4" >/dev/null
xdotool key alt+h
wait_for_menu open
xdotool key a
wait_for_title "About Orlimo" >/dev/null
kill -TERM "$orlimo"
sleep 1
kill -0 "$orlimo" 2>/dev/null || fail "the close did not wait for the About dialog"
kill -TERM "$orlimo"
wait_for_exit 143
wait_for_recovery "d = 4" >/dev/null

# The X server gone: the program ends with it, the recovery file stays, and the next
# start on a new display asks.
start_program
answer_question n
click_frame "$(wait_for_title Orlimo)"
type_line "x = 7"
wait_for_recovery "x = 7" >/dev/null
kill -KILL "$openbox_pid" "$xvfb_pid"
timeout 60 tail --pid="$orlimo" -f /dev/null || fail "orlimo outlived its X server"
wait "$orlimo" || true
wait_for_recovery "x = 7" >/dev/null
start_display
start_program
answer_question y
wait_for_title "Orlimo \\(recovered\\)" >/dev/null
type_line "quit"
wait_for_exit
[[ -z $(recovery_files) ]] || fail "quit left $(recovery_files)"
echo "recovery session passed"
