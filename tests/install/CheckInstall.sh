#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary DESTDIR and checks that every file is in its standard
# place; validates the desktop entry where desktop-file-validate is installed; builds the
# Debian package and checks that it lists its dependencies.
#   CheckInstall.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

DESTDIR="$root/dest" cmake --install "$build" --prefix /usr >/dev/null
for file in bin/drovan bin/drovan-cli libexec/drovan/drovan-cli-draw share/applications/drovan.desktop share/mime/packages/drovan.xml \
            share/icons/hicolor/scalable/apps/drovan.svg share/man/man1/drovan-cli.1; do
    [ -e "$root/dest/usr/$file" ] || { echo "missing: /usr/$file"; exit 1; }
done
[ -x "$root/dest/usr/bin/drovan-cli" ] || { echo "drovan-cli is not executable"; exit 1; }
# The installed drovan-cli finds its drawing half where it was installed.
printf 'show\n' | "$root/dest/usr/bin/drovan-cli" run - | grep -q '^current: Default values$' ||
    { echo "the installed drovan-cli cannot run a script"; exit 1; }
grep -q 'pattern="\*\.fct"' "$root/dest/usr/share/mime/packages/drovan.xml" || { echo "no *.fct glob"; exit 1; }
grep -q '^MimeType=application/x-drovan-functions;$' "$root/dest/usr/share/applications/drovan.desktop" ||
    { echo "the desktop entry names no MIME type"; exit 1; }
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$root/dest/usr/share/applications/drovan.desktop"
else
    echo "desktop-file-validate not installed: desktop entry not validated"
fi
if command -v man >/dev/null 2>&1; then
    page=$(MANWIDTH=80 man -l "$root/dest/usr/share/man/man1/drovan-cli.1" 2>/dev/null)
    grep -q 'command-line companion' <<<"$page" || { echo "the manual page does not render"; exit 1; }
fi

(cd "$root" && cpack -G DEB -B "$root/pkg" --config "$build/CPackConfig.cmake" >/dev/null)
deb=$(ls "$root"/pkg/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libqt6svg6 libstdc++6; do
    case "$depends" in *"$needed"*) ;; *) echo "the package does not depend on $needed: $depends"; exit 1 ;; esac
done
contents=$(dpkg-deb -c "$deb")
grep -q './usr/bin/drovan-cli$' <<<"$contents" || { echo "the package holds no drovan-cli"; exit 1; }
echo "installed and packaged: $(basename "$deb")"
