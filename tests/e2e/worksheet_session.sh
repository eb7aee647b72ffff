#!/usr/bin/env bash
# A person's session with worksheet files, on a real X server (Xvfb) under a window manager
# (openbox), typed with xdotool: lines typed, File Save As through the real dialog, "quit";
# then the program started again with the worksheet on the command line, from another
# folder, a change saved with File Save, "quit". The saved bytes are checked each time.
#
#   bash tests/e2e/worksheet_session.sh PATH-TO-orlimo [SCREENSHOT-FOLDER]
set -euo pipefail
source "$(dirname "$0")/../../scripts/x-display.sh"
source "$(dirname "$0")/session.sh"

shots=${2:-}
begin_session "$1"
start_display

# First session: a new worksheet, two lines, Save As through the dialog, quit.
start_program
frame=$(wait_for_title Orlimo)
click_frame "$frame"
type_line "rate = 1/3"
type_line "n = 2^10"
xdotool key alt+f
wait_for_menu open
xdotool key a
dialog=$(wait_for_title "Save As")
shot save-as-dialog
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
xdotool type --delay 25 "$work/sheets/work"
xdotool key Return
wait_for_title "Orlimo - $work/sheets/work.olm" >/dev/null
shot saved-as
type_line "quit"
wait_for_exit
first="Pi = 3.14159265358979\r\ne = 2.71828182845905\r\ndeg = 0.0174532925199433\r\nrate = 0.333333333333333\r\nn = 1024\r\n"
expect_bytes "$work/sheets/work.olm" "$first"

# Second session: the worksheet on the command line, relative to the start folder; every
# variable is back, and File Save writes to the worksheet itself, not into the start folder.
start_program ../sheets/work.olm
frame=$(wait_for_title "Orlimo - work.olm")
click_frame "$frame"
shot reopened
type_line "n = n + 1"
xdotool key alt+f
wait_for_menu open
xdotool key s
second=${first/n = 1024/n = 1025}
for _ in $(seq 300); do cmp -s "$work/sheets/work.olm" <(printf '%b' "$second") && break; sleep 0.1; done
type_line "quit"
wait_for_exit
expect_bytes "$work/sheets/work.olm" "$second"
[[ ! -e "$work/start/work.olm" ]] || fail "Save wrote a stray work.olm into the start folder"
[[ $(ls "$work/sheets") == work.olm ]] || fail "stray files beside the worksheet: $(ls "$work/sheets")"
echo "worksheet session passed"
