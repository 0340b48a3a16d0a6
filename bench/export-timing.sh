#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# "Export as SVG" against Open of the same function file, and Open's peak memory, each a
# `drovan-cli run` timed whole in a 1920 x 1080 window. Two pictures of about a million
# stored points: rings (300 level curves of a fine step, most of whose points the SVG holds)
# and graphs (four explicit functions as traced, whose points lie closer than the SVG keeps).
# A run of `open` less a run of the bare window is the Open; a run of `open` and `svg` less
# the run of `open` is the export; both per stored point. The peak memory per point is the
# peak resident size of the Open less that of the bare window, per point, and the slope
# between the Opens of the first half of the rings and of all of them (what each further
# point costs, whatever the window holds besides). Needs hyperfine and python3. With OTHER
# set to another drovan-cli, that one is measured on the same files too (say, a build of an
# earlier commit).
#
#     bench/export-timing.sh [BUILD_DIR]
set -euo pipefail

build=${1:-build/release}
cli=$build/src/cli/drovan-cli
other=${OTHER:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The pictures, saved by the build measured.
rings() {
    echo "window 1920 1080"
    echo 'define c level 0 "x*x+y*y" step=0.001'
    for ((i = 0; i < $1; i++)); do
        printf 'from %.6f 0\nclick 0 0\n' "$(echo "0.4 + $i * 0.0117" | bc -l)"
    done
    echo "save $work/$2.fct"
}
rings 300 rings | "$cli" run - >/dev/null
rings 150 half | "$cli" run - >/dev/null
"$cli" run - >/dev/null <<EOF
window 1920 1080
define f1 function 0 "3*sin(7*x)" step=0.00004 from=-5 to=5
define f2 function 0 "2*cos(5*x)+x/3" step=0.00004 from=-5 to=5
define f3 function 0 "x^3/20-x" step=0.00004 from=-5 to=5
define f4 function 0 "sin(x*x)*2-1" step=0.00004 from=-5 to=5
save $work/graphs.fct
EOF
for name in rings half graphs; do
    "$cli" fct dump "$work/$name.fct" | awk '/^  curve:/ { n += $2 } END { print n }' >"$work/$name.points"
    printf 'window 1920 1080\nopen %s\n' "$work/$name.fct" >"$work/$name.open"
    printf 'window 1920 1080\nopen %s\nsvg %s\n' "$work/$name.fct" "$work/$name.svg" >"$work/$name.export"
done
echo "window 1920 1080" >"$work/bare.open"

measure() { # drovan-cli label
    local drovan=$1 label=$2
    local commands=("$(printf '%q ' "$drovan" run "$work/bare.open")")
    for name in rings graphs; do
        commands+=("$(printf '%q ' "$drovan" run "$work/$name.open")")
        commands+=("$(printf '%q ' "$drovan" run "$work/$name.export")")
    done
    hyperfine --style none --warmup 2 --runs "${RUNS:-10}" --export-json "$work/$label.json" "${commands[@]}" \
        >/dev/null 2>&1
    # The smallest peak of a few runs each.
    for name in bare half rings; do
        for _ in 1 2 3; do
            /usr/bin/time -f %M "$drovan" run "$work/$name.open" 2>&1 >/dev/null | tail -n 1
        done | sort -n | head -n 1 >"$work/$label.$name.kb"
    done
    "$drovan" run "$work/rings.export" >/dev/null
    "$drovan" run "$work/graphs.export" >/dev/null
    for name in rings graphs; do
        python3 -c 'import re,sys; print(sum(len(p.split()) for p in re.findall(r"points=\"([^\"]*)\"", open(sys.argv[1]).read())))' \
            "$work/$name.svg" >"$work/$label.$name.svgpoints"
    done
}

measure "$cli" main
[[ -n "$other" ]] && measure "$other" other

python3 - "$work" "$other" <<'PY'
import json, sys
work, other = sys.argv[1], sys.argv[2]
labels = ["main"] + (["other"] if other else [])
def read(name): return open(f"{work}/{name}").read().strip()
points = {name: int(read(f"{name}.points")) for name in ["rings", "half", "graphs"]}
print(f"{'per stored point':40} " + " ".join(f"{'drovan-cli' if l == 'main' else 'OTHER':>12}" for l in labels))
rows = {}
for label in labels:
    # The fastest run of each command: the figure least disturbed by other work on the machine.
    t = [min(r["times"]) for r in json.load(open(f"{work}/{label}.json"))["results"]]
    bare = t[0]
    for i, name in enumerate(["rings", "graphs"]):
        n = points[name]
        open_ns = (t[1 + 2 * i] - bare) / n * 1e9
        svg_ns = (t[2 + 2 * i] - t[1 + 2 * i]) / n * 1e9
        held = int(read(f"{label}.{name}.svgpoints"))
        rows.setdefault(f"{name}: Open ns", []).append(f"{open_ns:12.1f}")
        rows.setdefault(f"{name}: SVG export ns", []).append(f"{svg_ns:12.1f}")
        rows.setdefault(f"{name}: SVG / Open (floor 1)", []).append(f"{svg_ns / open_ns:12.2f}")
        rows.setdefault(f"{name}: points in the SVG", []).append(f"{held / n:11.0%} ")
    kb = {s: int(read(f"{label}.{s}.kb")) for s in ["bare", "half", "rings"]}
    above = (kb["rings"] - kb["bare"]) * 1024 / points["rings"]
    slope = (kb["rings"] - kb["half"]) * 1024 / (points["rings"] - points["half"])
    rows.setdefault("Open peak bytes above the bare window", []).append(f"{above:12.1f}")
    rows.setdefault("Open peak bytes, slope (floor 40)", []).append(f"{slope:12.1f}")
for row, cells in rows.items():
    print(f"{row:40} " + " ".join(cells))
print(f"points: rings {points['rings']}, graphs {points['graphs']}")
PY
