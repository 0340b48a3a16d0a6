#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every figure of the engine's speed and memory against its floor, in one run:
#   - `drovan-cli expr --sweep` as a whole process against native_sweep, the same sweep in
#     plain C++ (bench/sweep-timing.sh): each formula at most 2.5 times it, their geometric
#     mean at most 1.4;
#   - the degree-64 Horner polynomial and its derivative on each path of the evaluator
#     against native code (evaluator_bench): at most 2 times it;
#   - what a point tracer spends a point beyond its evaluations, on the circle level curves
#     (level_gradient_bench) and the circles of y' = -x/y (diffeq_bench): at most two thirds
#     of what the build in BEFORE spends (the floor needs BEFORE);
#   - the start of `drovan-cli expr x` and `drovan-cli fct dump` against engine_alone, the
#     same commands in a program linked with nothing else: at most 2 times it;
#   - "Export as SVG" against Open of the same file, and Open's peak memory a point
#     (bench/export-timing.sh): the export at most the Open, at most 40 bytes a point.
# Each line gives the figure, its floor, the ratio of the two (at most 1 meets the floor) and,
# with BEFORE set to the build folder of an earlier commit, the same figure there. Needs
# hyperfine and python3; takes a few minutes (twice as long with BEFORE).
#
#     [BEFORE=OTHER_BUILD_DIR] bench/floor-report.sh [BUILD_DIR]
set -euo pipefail

here=$(dirname "$0")
build=${1:-build/release}
before=${BEFORE:-}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

echo "sweeps..." >&2
OTHER=${before:+$before/src/cli/drovan-cli} "$here/sweep-timing.sh" "$build" >"$out/sweep.txt"

echo "evaluator and tracers..." >&2
benches() { # BUILD SUFFIX
    local json=(--benchmark_out_format=json --benchmark_out)
    "$1/bench/evaluator_bench" --benchmark_filter=horner "${json[@]}"="$out/evaluator$2.json" >/dev/null 2>&1
    "$1/bench/level_gradient_bench" --benchmark_filter=Circles "${json[@]}"="$out/level$2.json" >/dev/null 2>&1
    "$1/bench/diffeq_bench" --benchmark_filter=Circles "${json[@]}"="$out/diffeq$2.json" >/dev/null 2>&1
}
benches "$build" ""
[[ -n "$before" ]] && benches "$before" .before

echo "start-up..." >&2
printf 'define f function 0 "sin(x)"\nsave %s\n' "$out/small.fct" | "$build/src/cli/drovan-cli" run - >/dev/null
starts() { # NAME ARGUMENTS...
    local name=$1
    shift
    local cli=("$build/src/cli/drovan-cli" "$@") engine=("$build/bench/engine_alone" "$@")
    if [[ "$("${cli[@]}")" != "$("${engine[@]}")" ]]; then
        echo "drovan-cli $* and engine_alone $* print different lines" >&2
        exit 1
    fi
    local commands=("$(printf '%q ' "${cli[@]}")" "$(printf '%q ' "${engine[@]}")")
    [[ -n "$before" ]] && commands+=("$(printf '%q ' "$before/src/cli/drovan-cli" "$@")")
    hyperfine -N --style none --warmup 10 --runs "${STARTS:-200}" --export-json "$out/$name.json" \
        "${commands[@]}" >/dev/null 2>&1
}
starts expr expr x
starts fct fct dump "$out/small.fct"

echo "export and Open..." >&2
OTHER=${before:+$before/src/cli/drovan-cli} "$here/export-timing.sh" "$build" >"$out/export.txt"

python3 - "$out" "$before" <<'PY'
import json, os, re, sys
out, before = sys.argv[1], sys.argv[2]
rows = []

def row(figure, value, floor, was=None, unit=""):
    rows.append((figure, value, floor, was, unit))

# The sweep table: "FORMULA RATIO [OTHER] NATIVE_MS", then the geometric mean.
for line in open(f"{out}/sweep.txt").read().splitlines()[1:]:
    fields = line.split()
    if line.startswith("geometric mean"):
        row("sweep geometric mean / native", float(fields[2]), 1.4, float(fields[3]) if before else None)
    else:
        numbers = 3 if before else 2
        row(f"sweep {' '.join(fields[:-numbers])} / native", float(fields[-numbers]), 2.5,
            float(fields[-numbers + 1]) if before else None)

def benchmarks(name):
    path = f"{out}/{name}.json"
    return {b["name"]: b for b in json.load(open(path))["benchmarks"]} if os.path.exists(path) else {}

# Each path of the evaluator against native code, Horner rows.
for suffix in ["horner", "horner-derivative"]:
    now, then = benchmarks("evaluator"), benchmarks("evaluator.before")
    for name in sorted(now):
        path, _, formula = name.partition("/")
        if formula != suffix or path == "native": continue
        ratio = lambda b: b[name]["real_time"] / b[f"native/{suffix}"]["real_time"] if name in b else None
        row(f"{name} / native", ratio(now), 2, ratio(then) if then else None)

# A tracer's time a point beyond its evaluations, in ns: the tracing's own "overhead
# ns/point" where it reports one, else 1/(points a second) - 1/(evaluations a second) of its
# evaluation benchmark. The tracing with its defaults is the first of its benchmarks.
def overhead(benches, stem):
    traced = [b for n, b in benches.items() if n.split("/")[0] == f"trace{stem}"]
    if traced and "overhead ns/point" in traced[0]: return traced[0]["overhead ns/point"]
    evaluated = benches.get(f"evaluate{stem}")
    if not traced or not evaluated: return None
    return 1e9 / traced[0]["points/s"] - 1e9 / evaluated["steps/s"]
for bench, label in [("level", "circle level curves"), ("diffeq", "y' = -x/y circles")]:
    now = overhead(benchmarks(bench), "Circles")
    then = overhead(benchmarks(f"{bench}.before"), "Circles") if before else None
    row(f"tracer overhead a point, {label}", now, 2 / 3 * then if then else None, then, "ns")

# Start-up: fastest runs.
for name, command in [("expr", "expr x"), ("fct", "fct dump")]:
    times = [min(r["times"]) for r in json.load(open(f"{out}/{name}.json"))["results"]]
    row(f"start of drovan-cli {command} / engine alone", times[0] / times[1], 2,
        times[2] / times[1] if before else None)

# The export table: "LABEL VALUE [OTHER]".
export = {}
for line in open(f"{out}/export.txt").read().splitlines():
    match = re.match(r"(.*?)\s{2,}([-\d.]+)%?\s*([-\d.]+)?%?\s*$", line)
    if match: export[match.group(1).strip()] = (float(match.group(2)), match.group(3) and float(match.group(3)))
for name in ["rings", "graphs"]:
    now, then = export[f"{name}: SVG / Open (floor 1)"]
    row(f"SVG export / Open, {name}", now, 1, then)
now, then = export["Open peak bytes, slope (floor 40)"]
row("Open peak memory a point", now, 40, then, "bytes")
now, then = export["Open peak bytes above the bare window"]
row("Open peak memory a point, above the bare window", now, None, then, "bytes")

print(f"{'figure':58} {'value':>10} {'floor':>10} {'/ floor':>8}" + (f" {'before':>10}" if before else ""))
for figure, value, floor, was, unit in rows:
    def cell(x): return f"{'-' if x is None else f'{x:.2f}':>10}"
    ratio = f"{value / floor:8.2f}" if value is not None and floor else f"{'-':>8}"
    label = f"{figure} ({unit.strip()})" if unit else figure
    print(f"{label:58} {cell(value)} {cell(floor)} {ratio}" + (f" {cell(was)}" if before else ""))
print(open(f"{out}/export.txt").read().splitlines()[-1])
PY
