#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two build folders of one commit make the same programs: drovan-cli is built in two fresh
# folders with the release options and, stripped as the package strips it, must be byte for
# byte the same (the build id hashes the debug information, which names no folder of the
# build). No compiler cache: one may write the sources' paths relative to the build folder.
#   CheckReproducible.sh SOURCE_DIR BUILD_TYPE
set -euo pipefail
source_dir=$(cd "$1" && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
for folder in first second-folder; do
    env -u CMAKE_CXX_COMPILER_LAUNCHER cmake -S "$source_dir" -B "$root/$folder" -G Ninja -DCMAKE_BUILD_TYPE="$2" \
        -DDROVAN_BUILD_TESTS=OFF -DDROVAN_BUILD_BENCH=OFF -DDROVAN_BUILD_GUI=OFF >"$root/log" 2>&1 &&
        cmake --build "$root/$folder" --target drovan-cli -j 2 >>"$root/log" 2>&1 || { cat "$root/log"; exit 1; }
    strip -o "$root/$folder.stripped" "$root/$folder/src/cli/drovan-cli"
done
cmp -s "$root/first.stripped" "$root/second-folder.stripped" || { echo "drovan-cli differs between two build folders"; exit 1; }
echo "reproducible: drovan-cli the same from two build folders"
