#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Times drovan-cli run on scripts that define F explicit functions in a 1920 x 1080 window, so
# that the cost of a definition can be seen to stay the same however many came before.
# Usage: bench/time-define-run.sh path/to/drovan-cli [F ...]
set -eu
cli=$1
shift
[ $# -gt 0 ] || set -- 100 200 400 800 1600
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for count in "$@"; do
    script="$dir/define$count.script"
    {
        echo "window 1920 1080"
        i=0
        while [ "$i" -lt "$count" ]; do
            echo "define f$i function 0 \"sin(x*$((i % 7 + 1)))+$((i % 5))/3\""
            i=$((i + 1))
        done
        echo "png $dir/picture.png"
    } >"$script"
    start=$(date +%s.%N)
    "$cli" run "$script" >/dev/null
    end=$(date +%s.%N)
    echo "$count $(echo "$end - $start" | bc)" | awk '{ printf "F = %5d: %6.2f s, %5.2f ms a definition\n", $1, $2, 1000 * $2 / $1 }'
done
