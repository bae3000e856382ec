#!/usr/bin/env bash
# Starts the built program ($1) on a virtual X display and picks scales from the real drop-down
# list as people do: with the keyboard (Alt+Down, Down, Enter) and with the mouse (a click on the
# arrow, a click on an item). After each pick the choice must be in settings.ini, survive leaving
# and entering the box, and be the scale the compare button writes the page for; a name that is
# not UTF-8 among them.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/scratch_program.sh"

if [ "${2:-}" != --inside-display ]; then
    exec xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" "$0" "$(realpath "$1")" --inside-display
fi

make_scratch "$1" ""
program_pid=
trap '[ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null || true; rm -rf "$scratch"' EXIT
mkdir "$scratch/Data"
printf 'Chart grey\t50\t0\t0\r\nChart red\t53.24\t80.09\t67.2\r\n' >"$scratch/Data/scale_chart24.txt"
printf 'Other blue\t32.3\t79.19\t-107.86\r\n' >"$scratch/Data/scale_other.txt"
# A name in cp1251, as old archives unpack it: not UTF-8, and still a scale to list and pick.
old_archive=$(printf 'scale_\xF8\xEA\xE0\xEB\xE0.txt')
printf 'Archive ivory\t82\t-1.5\t12\r\n' >"$scratch/Data/$old_archive"

cd "$scratch"
unset QT_QPA_PLATFORM
PATH="$scratch/bin:$PATH" ./ColourCompare &
program_pid=$!

fail() { echo "$(basename "$0"): $*" >&2; exit 1; }
window=
find_window() { window=$(xdotool search --onlyvisible --name '^Сравнение цвета$' | head -n 1) && [ -n "$window" ]; }
wait_for find_window
xdotool windowfocus --sync "$window"
sleep 1
export LC_ALL=C  # from here on names and settings are compared as bytes

stored() { sed -n 's/^CurrentScale=\(.*\)\r\{0,1\}$/\1/p' settings.ini | tr -d '\r'; }
# The first row of the scale file's name on the page proves which scale the box held.
first_row() { sed -n 's/^\([^\t]*\)\t.*/\1/p' "Data/$1" | head -n 1; }

# The list is the one visible window of the program besides the main window.
list=
find_list() {
    list=$(xdotool search --onlyvisible --pid "$program_pid" | grep -vx "$window" | head -n 1) && [ -n "$list" ]
}
list_gone() { ! find_list; }
list_x= list_y= list_height=
measure_list() {
    eval "$(xdotool getwindowgeometry --shell "$list")"
    list_x=$X list_y=$Y list_height=$HEIGHT
}

# Compares and checks that the page was written for the scale $1; the request log starts anew.
expect_page_for() {
    wait_for test -s opened || fail "no page was opened after picking $1"
    grep -q "<th>$(first_row "$1")<br>" Sample.html || fail "the page is not for $1"
    rm -f opened Sample.html
}

# Keyboard. From the page's tab, nine Tabs pass L*a*b*, sRGB, the button and the list of closest
# references to the scale box.
for _ in $(seq 9); do xdotool key Tab; done
xdotool key alt+Down
wait_for find_list
measure_list
xdotool key Down Return
wait_for list_gone
wait_for test -n "$(stored)" || fail "the keyboard pick was not written to settings.ini"
keyboard_pick=$(stored)
[ -f "Data/$keyboard_pick" ] || fail "settings.ini holds '$keyboard_pick', not a listed scale"
# Out to the radio button and back, then Shift+Tab over the list of closest references to the
# button, which the space bar presses.
xdotool key Tab shift+Tab shift+Tab shift+Tab space
expect_page_for "$keyboard_pick"
[ "$(stored)" = "$keyboard_pick" ] || fail "leaving the box changed the choice to '$(stored)'"

# Mouse, on the cp1251 name unless the keyboard took it. The list opens right below the box, as
# wide as the box, one 13-pixel row per scale, in the order the folder lists its files; the box
# and the button sit where the window's layout puts them relative to each other.
box_x=$list_x box_y=$((list_y - 21))
mouse_pick=$old_archive
[ "$keyboard_pick" != "$old_archive" ] || mouse_pick=scale_other.txt
row=$(ls -U Data | grep -nx "$mouse_pick" | cut -d: -f1)
xdotool key shift+Tab  # the focus leaves the box first, so that the click enters it
xdotool mousemove $((box_x + 217 - 8)) $((box_y + 10)) click 1
wait_for find_list
xdotool mousemove $((box_x + 40)) $((list_y + 13 * row - 6)) click 1
wait_for list_gone
wait_for test "$(stored)" = "$mouse_pick" || fail "the mouse pick of $mouse_pick left '$(stored)' in settings.ini"
xdotool mousemove $((box_x + 120)) $((box_y - 136 + 184 + 12)) click 1
expect_page_for "$mouse_pick"

kill -0 "$program_pid"
echo "real window: picks from the list kept, written and compared"
