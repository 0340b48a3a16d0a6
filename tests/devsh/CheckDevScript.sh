#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# dev.sh itself: every package it checks is a real Debian package (dpkg-query never reports a
# name that another package only provides as installed, so such a name is asked for again and
# again); the check reports exactly the packages that are not installed; `start` without a
# display says so before it builds anything, and with one builds the desktop program alone.
#   CheckDevScript.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "$*"; exit 1; }

# shellcheck source=/dev/null
source "$source_dir/dev.sh"
[ ${#packages[@]} -gt 0 ] || fail "dev.sh lists no packages"

if command -v apt-cache >/dev/null 2>&1 && apt-cache show --no-all-versions cmake >/dev/null 2>&1; then
    # One query for all: a virtual or unknown name has no record of its own.
    known=$(apt-cache show --no-all-versions "${packages[@]}" 2>/dev/null | sed -n 's/^Package: //p' | sort -u)
    for p in "${packages[@]}"; do
        grep -qxF "$p" <<<"$known" ||
            fail "dev.sh checks '$p', which is no package of its own (a virtual name, or unknown)"
    done
else
    echo "apt-cache has no package lists: package names not checked"
fi

# A dpkg-query that knows the packages named in $INSTALLED, and an apt-get and a cmake that
# only say how they were called.
mkdir "$root/bin"
cat >"$root/bin/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
for p in $INSTALLED; do [ "$p" = "${!#}" ] && { printf 'install ok installed'; exit 0; }; done
exit 1
FAKE
cat >"$root/bin/apt-get" <<'FAKE'
#!/usr/bin/env bash
echo "apt-get $*" >>"$LOG"
FAKE
cat >"$root/bin/cmake" <<'FAKE'
#!/usr/bin/env bash
echo "cmake $*" >>"$LOG"
if [ "$1" = --build ]; then
    mkdir -p build/release/src/app
    printf '#!/bin/sh\necho "drovan started $*"\n' >build/release/src/app/drovan
    chmod +x build/release/src/app/drovan
fi
FAKE
chmod +x "$root/bin/"*
export PATH="$root/bin:$PATH" LOG="$root/log"

export INSTALLED="${packages[*]:1}"
missing=$(missing_packages)
[ "$missing" = "${packages[0]}" ] || fail "with all but ${packages[0]} installed, the check reports: $missing"
INSTALLED="${packages[*]}"
missing=$(missing_packages)
[ -z "$missing" ] || fail "with every package installed, the check reports: $missing"

cp "$source_dir/dev.sh" "$root/dev.sh"
: >"$LOG"
status=0
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/dev.sh" start 2>&1) || status=$?
[ "$status" -eq 1 ] || fail "start without a display ends with status $status"
grep -q 'needs a display' <<<"$out" || fail "start without a display does not say so: $out"
grep -q 'xvfb-run' <<<"$out" || fail "start without a display names no way out: $out"
[ ! -s "$LOG" ] || fail "start without a display ran: $(cat "$LOG")"

out=$(env -u WAYLAND_DISPLAY DISPLAY=:99 "$root/dev.sh" start release picture.fct 2>&1)
[ "$out" = "drovan started picture.fct" ] || fail "start with a display: $out"
grep -qE '^cmake --build --preset release -j [0-9]+ --target drovan$' "$LOG" ||
    fail "start builds more than the desktop program: $(cat "$LOG")"
echo "dev.sh checked"
