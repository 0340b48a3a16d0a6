#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The translation is complete: collecting the texts of the sources again (tr() in the views,
# DROVAN_TEXT in the core) into a copy of the .ts file adds no text, leaves none without its
# translation, and gives the file as it is committed.
#   CheckTranslation.sh LUPDATE SOURCE_DIR INCLUDE_ROOT TS_FILE
set -euo pipefail
lupdate=$1 source_dir=$2 include_root=$3 ts=$4
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cp "$ts" "$root/copy.ts"
includes=()
for dir in "$include_root"/*; do includes+=("-I$dir"); done
mapfile -t sources < <(find "$source_dir/src" -name '*.cpp' -o -name '*.h' | sort)
"$lupdate" -tr-function-alias QT_TR_NOOP+=DROVAN_TEXT -locations none -no-obsolete "${includes[@]}" \
    "${sources[@]}" -ts "$root/copy.ts" >"$root/log" 2>&1 || { cat "$root/log"; exit 1; }
if grep -q 'type="unfinished"' "$root/copy.ts"; then
    echo "texts without a German translation:"
    grep -B1 'type="unfinished"' "$root/copy.ts" | grep '<source>' | sed 's/^ *//'
    exit 1
fi
cmp -s "$ts" "$root/copy.ts" || { diff "$ts" "$root/copy.ts" | head -20; echo "the .ts file is not as the sources give it"; exit 1; }
echo "translation complete: $(grep -c '<source>' "$ts") texts"
