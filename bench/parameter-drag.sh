#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The time one parameter value costs while a slider is dragged: a Lotka-Volterra portrait of
# CURVES clicked orbits is traced again for each of VALUES settings of its parameter, and the
# run is timed whole against the same run without the settings. With "searches", the
# portrait is made by search commands instead, each made again for every value: the saddle's
# four branches, a family about CURVES members apart from a point, an inflection locus and
# the limit curves.
# usage: bench/parameter-drag.sh DROVAN-CLI [CURVES [VALUES [clicks|searches]]]
set -eu
cli=$1
curves=${2:-300}
values=${3:-100}
mode=${4:-clicks}
script=$(mktemp)
trap 'rm -f "$script" "$script.base" "$script.fct"' EXIT
{
    echo "zoom 2 2 2.5 2.5"
    echo "param b 1 0.5 2 0.01"
    echo "define lv diffeq1 2 \"b*x - x*y, x*y - y\""
    echo "select lv"
    if [ "$mode" = searches ]; then
        echo "crossing"
        echo "click 0.05 0.05"
        echo "family $(echo "2.5 / $curves" | bc -l)"
        echo "from 1.5 1"
        echo "click 1 1"
        echo "inflection"
        echo "from 1.5 1.5"
        echo "click 1 1"
        echo "limits"
    else
        i=0
        while [ "$i" -lt "$curves" ]; do
            echo "from $(echo "1.02 + 0.9 * $i / $curves" | bc -l) 1"
            echo "click 1 1"
            i=$((i + 1))
        done
    fi
    echo "save \"$script.fct\""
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
curves=$("$cli" fct dump "$script.fct" | grep -c "curve:")
full=$(now)
"$cli" run "$script" >/dev/null
end=$(now)
settings="($end - $full - ($base - $start))"
echo "curves=$curves values=$values clicks=$(echo "$base - $start" | bc -l)s" \
    "per value=$(echo "$settings / $values * 1000" | bc -l | cut -c1-6)ms" \
    "per value and curve=$(echo "$settings / $values / $curves * 1000" | bc -l | cut -c1-6)ms"
