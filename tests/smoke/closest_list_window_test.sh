#!/usr/bin/env bash
# Starts the built program ($1) on a virtual X display with a small scale, types a sample into
# the L*a*b* fields and checks with the keyboard alone that the list of closest references
# follows: Tab reaches the list, Ctrl+C copies its rows (name and L*a*b* separated by TABs), the
# arrows move, and Enter puts a row's L*a*b* into the sample fields, which the list follows again.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/scratch_program.sh"

run_on_virtual_display "$@"

make_test_scratch "$1" scale_smoke.txt
mkdir "$scratch/Data"
printf 'Sand\t80\t8\t36\r\nGrey\t50\t0\t0\r\nRed\t53.24\t80.09\t67.2\r\nDark grey\t45\t0\t0\r\n' >"$scratch/Data/scale_smoke.txt"
start_program LC_ALL=C.UTF-8

T=$'\t'
failures=0
expect() {  # what, got, expected
    if [ "$2" != "$3" ]; then
        printf '%s: got "%s", expected "%s"\n' "$1" "$2" "$3" >&2
        failures=$((failures + 1))
    fi
}

# The row the list's cursor is on, as Ctrl+C copies it.
copied_row() {
    printf 'nothing' | xclip -selection clipboard
    xdotool key ctrl+c
    sleep 0.3
    xclip -o -selection clipboard
}

# The L*a*b* field, then Tab through a*, b*, the three sRGB fields and the compare button.
xdotool mousemove --window "$window" 112 81 click 1
xdotool key ctrl+a type 50
xdotool key Tab type 0
xdotool key Tab type 0
sleep 0.5
xdotool key Tab Tab Tab Tab Tab
sleep 0.3
expect "first row after typing 50 0 0" "$(copied_row)" "Grey${T}50${T}0${T}0"
xdotool key Down
expect "second row" "$(copied_row)" "Dark grey${T}45${T}0${T}0"

# Enter takes the row's L*a*b* into the fields; the list follows, that reference now first.
xdotool key Up Down Return
sleep 0.5
xdotool key Up
expect "first row after Enter" "$(copied_row)" "Dark grey${T}45${T}0${T}0"
xdotool mousemove --window "$window" 112 81 click 3
sleep 0.3
xdotool key Up Return
sleep 0.3
expect "L*a*b* fields after Enter" "$(xclip -o -selection clipboard)" "45${T}0${T}0"

[ "$failures" -eq 0 ] || exit 1
echo "the list followed the typing, copied its rows and filled the fields"
