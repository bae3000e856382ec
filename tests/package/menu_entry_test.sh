#!/usr/bin/env bash
# The package as a person meets it: unpacked into a scratch root, no system install, and started
# by its menu entry's Exec line as the ordinary user nobody, with a fresh home as the current
# folder, on a virtual display. The window must appear and list the shipped scales; a choice
# from the keyboard must land in ~/.config/colourcompare/settings.ini; a compare must write the
# page into ~/.local/share/colourcompare and hand it to the opener (a stand-in that only
# records it); and no error box may appear.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/scratch_program.sh"

if [ "${2:-}" != --inside-display ]; then
    # -ac lets the other user in: root's X authority file is not readable to it.
    exec xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24 -ac" "$0" "$(realpath "$1")" --inside-display
fi

deb=$(echo "$1"/colourcompare_*.deb)
scratch=$(mktemp -d)
program_pid=
trap '[ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null || true; rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
dpkg-deb -x "$deb" "$scratch/root"
home=$scratch/home
mkdir "$home" "$scratch/runtime"
install_stand_in_opener
touch "$scratch/opened"
chown nobody "$home" "$scratch/opened" "$scratch/runtime"
chmod 700 "$scratch/runtime"

fail() { echo "$(basename "$0"): $*" >&2; exit 1; }
entry=$(echo "$scratch"/root/usr/share/applications/*.desktop)
command=$(sed -n 's/^Exec=//p' "$entry")
[ -n "$command" ] || fail "no Exec line in $entry"

# A desktop session's environment, and no more. setpriv, env and sh each exec the next, so the
# process id is the program's own.
setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups \
    env -i HOME="$home" LANG=C.UTF-8 XDG_RUNTIME_DIR="$scratch/runtime" DISPLAY="$DISPLAY" \
    PATH="$scratch/bin:$scratch/root/usr/bin:/usr/bin:/bin" \
    sh -c "cd && exec $command" &
program_pid=$!

focus_main_window

# From the page's tab, eight Tabs pass L*, a*, b*, R, G, B and the compare button to the scale
# list, which lists Data/ as it is entered; Down chooses its first scale. Shift+Tab goes back to
# the compare button, which the space bar presses.
xdotool key Tab Tab Tab Tab Tab Tab Tab Tab Down
settings=$home/.config/colourcompare/settings.ini
wait_for grep -q '^CurrentScale=.' "$settings"
chosen=$(sed -n 's/^CurrentScale=//p' "$settings")
shipped=$scratch/root/usr/share/colourcompare/Data/$chosen
[ -f "$shipped" ] || fail "the chosen scale '$chosen' is not a shipped one"
xdotool key shift+Tab space

wait_for test -s "$scratch/opened"
page=$home/.local/share/colourcompare/Sample.html
page_was_opened "$page"
# Counted by the installed program's command line, since the first scale listed may be a binary
# colour library.
references=$("$scratch"/root/usr/bin/colourcompare --scale "$shipped" --lab 50,0,0 --top 1000000 | tail -n +2 | wc -l)
rows=$(grep -c '^<td height=60 ' "$page")
[ "$rows" -eq "$references" ] || fail "the page shows $rows rows for the $references references of $chosen"
grep -q 'id="jump"' "$page" || fail "the page lacks the example html.inc"

kill -0 "$program_pid" || fail "the program ended"
windows=$(xdotool search --onlyvisible --pid "$program_pid" | wc -l)
[ "$windows" -eq 1 ] || fail "$windows windows are open, an error box among them"
[ ! -e "$scratch/root/usr/bin/settings.ini" ] || fail "settings written beside the installed program"
echo "menu entry: $chosen listed, chosen, compared; page and settings in the user's folders"
