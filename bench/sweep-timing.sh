#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times `drovan-cli expr --sweep` as a whole process against native_sweep, the same sweep
# written in C++, for the five benchmark formulas, and prints each ratio to the native run of
# the same round with the geometric mean. The two must print the same sweep line. Needs
# hyperfine and python3. With OTHER set to another drovan-cli, that one is timed too (say, a
# build of an earlier commit).
#
#     bench/sweep-timing.sh [BUILD_DIR] [COUNT]
set -euo pipefail

build=${1:-build/release}
count=${2:-4000000}
cli=$build/src/cli/drovan-cli
native=$build/bench/native_sweep
other=${OTHER:-}
formulas=('x^3-2*x^2+x-5' '(x*x+1)/(x*x+4)' 'sin(x)*cos(y)' 'sqrt(x*x+y*y)' 'exp(-x^2)/(1+y^2)')
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

index=0
for formula in "${formulas[@]}"; do
    drovan=("$cli" expr --set y=0.7 --sweep "x=-4:4:$count" -- "$formula")
    floor=("$native" "$formula" -4 4 "$count" 0.7)
    if [[ "$("${drovan[@]}" | tail -n 1)" != "$("${floor[@]}")" ]]; then
        echo "sweep lines differ for $formula" >&2
        exit 1
    fi
    commands=("$(printf '%q ' "${drovan[@]}")" "$(printf '%q ' "${floor[@]}")")
    [[ -n "$other" ]] && commands+=("$(printf '%q ' "$other" "${drovan[@]:1}")")
    hyperfine --style none --warmup 2 --runs "${RUNS:-15}" --export-json "$results/$index.json" "${commands[@]}" >/dev/null 2>&1
    index=$((index + 1))
done

python3 - "$results" "${formulas[@]}" <<'PY'
import json, math, sys
folder, formulas = sys.argv[1], sys.argv[2:]
# The fastest run of each command: the figure least disturbed by other work on the machine.
rows = []
for i, formula in enumerate(formulas):
    times = [min(r["times"]) for r in json.load(open(f"{folder}/{i}.json"))["results"]]
    rows.append((formula, times))
other = len(rows[0][1]) > 2
print(f"{'whole process, ratio to native':32} {'drovan-cli':>10}" + (f" {'OTHER':>10}" if other else "") + f" {'native ms':>10}")
logs = [0.0, 0.0]
for formula, times in rows:
    ratios = [t / times[1] for t in times]
    logs[0] += math.log(ratios[0])
    if other: logs[1] += math.log(ratios[2])
    print(f"{formula:32} {ratios[0]:10.3f}" + (f" {ratios[2]:10.3f}" if other else "") + f" {times[1] * 1000:10.1f}")
n = len(rows)
print(f"{'geometric mean':32} {math.exp(logs[0] / n):10.3f}" + (f" {math.exp(logs[1] / n):10.3f}" if other else ""))
PY
