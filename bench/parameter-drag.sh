#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The time one parameter value costs while a slider is dragged: a Lotka-Volterra portrait of
# CURVES clicked orbits is traced again for each of VALUES settings of its parameter, and the
# run is timed whole against the same run without the settings.
# usage: bench/parameter-drag.sh DROVAN-CLI [CURVES [VALUES]]
set -eu
cli=$1
curves=${2:-300}
values=${3:-100}
script=$(mktemp)
trap 'rm -f "$script" "$script.base"' EXIT
{
    echo "zoom 2 2 2.5 2.5"
    echo "param b 1 0.5 2 0.01"
    echo "define lv diffeq1 2 \"b*x - x*y, x*y - y\""
    echo "select lv"
    i=0
    while [ "$i" -lt "$curves" ]; do
        echo "from $(echo "1.02 + 0.9 * $i / $curves" | bc -l) 1"
        echo "click 1 1"
        i=$((i + 1))
    done
} >"$script.base"
cp "$script.base" "$script"
i=0
while [ "$i" -lt "$values" ]; do
    echo "param b $(echo "1 + $i / $values" | bc -l)" >>"$script"
    i=$((i + 1))
done
now() { date +%s.%N; }
start=$(now)
"$cli" run "$script.base" >/dev/null
base=$(now)
"$cli" run "$script" >/dev/null
end=$(now)
echo "curves=$curves values=$values clicks=$(echo "$base - $start" | bc -l)s" \
    "per value=$(echo "($end - $base - ($base - $start)) / $values * 1000" | bc -l | cut -c1-6)ms" \
    "per value and curve=$(echo "($end - $base - ($base - $start)) / $values / $curves * 1000" | bc -l | cut -c1-6)ms"
