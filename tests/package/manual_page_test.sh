#!/bin/sh
# Every option the program's usage text names is in the manual page, where a "-" is "\-".
set -eu
program=$1
page=$2
missing=0
for option in $("$program" --help | grep -o -e '--[a-z][a-z-]*' | sort -u); do
    written=$(printf '%s' "$option" | sed 's/-/\\-/g')
    if ! grep -qF -e "$written" "$page"; then
        echo "the manual page lacks $option" >&2
        missing=1
    fi
done
exit $missing
