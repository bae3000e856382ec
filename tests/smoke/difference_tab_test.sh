#!/usr/bin/env bash
# Starts the built program ($1) on a virtual X display, chooses CMC and a tolerance on the
# "Параметры" tab with the mouse and the keyboard, and checks that settings.ini holds the choice at once and
# that, after a restart, the compare button writes the page by that formula and tolerance.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/scratch_program.sh"

# -noreset: the display stays up while the program restarts, with no client connected.
if [ "${2:-}" != --inside-display ]; then
    exec xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24 -noreset" "$0" "$(realpath "$1")" --inside-display
fi

make_test_scratch "$1" smoke.txt
mkdir "$scratch/Data"
printf 'Mid grey\t50\t0\t0\r\nSand\t80\t8\t36\r\n' >"$scratch/Data/smoke.txt"
fail() { echo "$(basename "$0"): $*" >&2; exit 1; }

start_program
# Ctrl+Tab turns to the second tab; a click opens the formula's list, Down and Return pick CMC;
# a click into the tolerance field, and the tolerance typed.
xdotool key ctrl+Tab
sleep 0.5
xdotool mousemove --window "$window" 200 42 click 1
sleep 0.5
xdotool key Down Return
wait_for grep -q '^DifferenceFormula=cmc:2:1' settings.ini || fail "settings.ini: $(cat settings.ini)"
sleep 0.5  # the list closes
xdotool mousemove --window "$window" 200 98 click 1
sleep 0.5
xdotool type 1.5
wait_for grep -q '^DifferenceTolerance=1.5' settings.ini || fail "settings.ini: $(cat settings.ini)"

kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
start_program
xdotool mousemove --window "$window" 208 220 click 1  # the compare button
wait_for test -s "$scratch/opened"
page_was_opened
grep -q '^<th width=150 > DeltaE CMC(2:1), tolerance&nbsp;1.50&nbsp;&#10003;</th>' Sample.html ||
    fail "the page's header row does not name the remembered formula and tolerance"
echo "page header: $(grep -m1 'DeltaE' Sample.html)"
