#!/usr/bin/env bash
# Starts the built program ($1) on a virtual X display, presses the compare button, selects the
# status line under it with the mouse as a user would to copy it, and checks that it names the
# two references the page frames, with their differences, which way the sample is off from the
# closest, and the page's full path.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/scratch_program.sh"

run_on_virtual_display "$@"

make_test_scratch "$1" smoke.txt
mkdir "$scratch/Data"
printf 'Mid grey\t50\t0\t0\r\nLight grey\t70\t0\t0\r\nRed\t53.24\t80.09\t67.2\r\nSand\t80\t8\t36\r\n' >"$scratch/Data/smoke.txt"
start_program

xdotool mousemove --window "$window" 208 220 click 1  # the compare button
wait_for test -s "$scratch/opened"
page_was_opened

# The status line runs across the window under the button; a drag over its three lines selects
# them into the X selection.
xdotool mousemove --window "$window" 4 240 mousedown 1 mousemove --window "$window" 540 279 mouseup 1
status=$(xclip -o -selection primary)

# The page frames the closest reference in the row of class a, the second in class b; the row's
# seventh line holds the name and the difference.
framed() {
    tr -d '\r' <Sample.html | awk -v row="<tr class=$1>" '$0 == row { n = NR + 6 } NR == n { print }' |
        sed -E 's|^<th>(.*)<br>dE&nbsp;=&nbsp;(.*)</th>$|\1, ΔE \2|'
}
# The default sample L* 82, a* 11, b* 41 against Sand (80, 8, 36): ΔL* 2, ΔC* 5.57, ΔH* −1.72.
expected="Ближайший: $(framed a) · второй: $(framed b)
Образец: светлее, насыщеннее, краснее
Страница: $scratch/Sample.html"
if [ "$status" != "$expected" ]; then
    printf 'status line:\n%s\nexpected:\n%s\n' "$status" "$expected" >&2
    exit 1
fi
echo "status line: $(head -n 1 <<<"$status")"
