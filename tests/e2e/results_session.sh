#!/usr/bin/env bash
# Results in and out, as a person does it on a real X server (Xvfb) under openbox, typed
# and clicked with xdotool: two lines typed; in the Command log the last result's context
# menu (Menu key), Copy Value; a right click on the input line, Paste, Enter; File, Save
# Lines As through the real dialog; New; the saved file reopened from the recent list. The
# saved lines and the reopened variables are checked.
#
#   bash tests/e2e/results_session.sh PATH-TO-orlimo [SCREENSHOT-FOLDER]
set -euo pipefail
source "$(dirname "$0")/../../scripts/x-display.sh"
source "$(dirname "$0")/session.sh"

shots=${2:-}
begin_session "$1"
start_display

start_program
frame=$(wait_for_title Orlimo)
click_frame "$frame"
type_line "y = 2"
type_line "x = 3*y"

# Tab to the Command log; its caret stands after the last line: Up onto "x = 6".
xdotool key Tab
sleep 0.5
xdotool key Up Menu
wait_for_menu open
shot log-menu
xdotool key v
wait_for_menu closed

# Back to the input line, the last row of the frame's client area; a right click there,
# Paste. (xwininfo tells where the client area is; xdotool's geometry counts the title bar.)
left=$(xwininfo -id "$frame" | awk '/Absolute upper-left X/ { print $NF }')
top=$(xwininfo -id "$frame" | awk '/Absolute upper-left Y/ { print $NF }')
height=$(xwininfo -id "$frame" | awk '/Height:/ { print $NF }')
xdotool mousemove $((left + 200)) $((top + height - 14)) click 1
sleep 0.3
xdotool click 3
wait_for_menu open
shot input-menu
xdotool key p
wait_for_menu closed
xdotool key Return

# File, Save Lines As, through the dialog.
xdotool key alt+f
wait_for_menu open
xdotool key l
dialog=$(wait_for_title "Save Lines As")
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
xdotool type --delay 25 "$work/sheets/formulas"
xdotool key Return
lines=$work/sheets/formulas.olm
for _ in $(seq 100); do [[ -s "$lines" ]] && break; sleep 0.1; done
[[ -s "$lines" ]] || fail "Save Lines As wrote no $lines"
typed='y = 2\r\nx = 3*y\r\n6\r\n'
tail -c "$(printf "$typed" | wc -c)" "$lines" | cmp -s - <(printf "$typed") ||
    fail "the lines saved end in $(tail -c 40 "$lines" | od -c)"

# New, then the lines file from the recent list (Alt+F, 1): every variable computed again.
xdotool key alt+f
wait_for_menu open
xdotool key n
wait_for_menu closed
wait_for_title Orlimo >/dev/null
xdotool key alt+f
wait_for_menu open
shot recent-list
xdotool key 1
wait_for_title "Orlimo - formulas\.olm" >/dev/null
shot reopened
xdotool key alt+f
wait_for_menu open
xdotool key a
dialog=$(wait_for_title "Save As")
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
xdotool type --delay 25 "$work/sheets/values"
xdotool key Return
for _ in $(seq 100); do [[ -s "$work/sheets/values.olm" ]] && break; sleep 0.1; done
expect_bytes "$work/sheets/values.olm" \
    'Pi = 3.14159265358979\r\ne = 2.71828182845905\r\ndeg = 0.0174532925199433\r\ny = 2\r\nx = 6\r\nans = 6\r\n'
type_line "quit"
wait_for_exit
