#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary DESTDIR and checks that every file is in its standard
# place and says what it should: the desktop entry and the AppStream metadata valid, both
# manual pages rendering (drovan-cli's with every command of the script language), one
# version everywhere, the bash completion loading, every example opening with curves.
# Then builds the Debian package: CPack's output in the build folder, the dependencies
# computed, lintian clean, and a second packaging of the same commit byte for byte the same.
# A tool that is not installed skips its check with a line that says so.
#   CheckInstall.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
version=$3
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "$*"; exit 1; }
have() { command -v "$1" >/dev/null 2>&1; }

DESTDIR="$root/dest" cmake --install "$build" --prefix /usr >/dev/null
usr=$root/dest/usr
examples=(pendulum saddle riccati-family lissajous)
files=(bin/drovan bin/drovan-cli libexec/drovan/drovan-cli-draw share/applications/org.drovan.Drovan.desktop
       share/metainfo/org.drovan.Drovan.metainfo.xml share/mime/packages/drovan.xml
       share/icons/hicolor/scalable/apps/drovan.svg share/man/man1/drovan.1.gz share/man/man1/drovan-cli.1.gz
       share/doc/drovan/copyright share/doc/drovan/changelog.gz share/bash-completion/completions/drovan-cli)
for size in 16 32 48 64 128 256; do files+=("share/icons/hicolor/${size}x${size}/apps/drovan.png"); done
for example in "${examples[@]}"; do files+=("share/drovan/examples/$example.fct"); done
for file in "${files[@]}"; do
    [ -e "$usr/$file" ] || fail "missing: /usr/$file"
done
[ -x "$usr/bin/drovan-cli" ] || fail "drovan-cli is not executable"
# The installed drovan-cli finds its drawing half where it was installed.
printf 'show\n' | "$usr/bin/drovan-cli" run - | grep -q '^current: Default values$' ||
    fail "the installed drovan-cli cannot run a script"
grep -q 'pattern="\*\.fct"' "$usr/share/mime/packages/drovan.xml" || fail "no *.fct glob"
desktop=$usr/share/applications/org.drovan.Drovan.desktop
grep -q '^MimeType=application/x-drovan-functions;$' "$desktop" || fail "the desktop entry names no MIME type"
grep -q '^StartupWMClass=Drovan$' "$desktop" || fail "the desktop entry names no window class"
cmp -s "$source_dir/COPYING" /usr/share/common-licenses/GPL-3 2>/dev/null ||
    [ ! -e /usr/share/common-licenses/GPL-3 ] || fail "COPYING is not the text of the GPL version 3"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' \
    "$usr/share/doc/drovan/copyright" || fail "the copyright file is not machine-readable"

if have desktop-file-validate; then
    desktop-file-validate "$desktop"
else
    echo "desktop-file-validate not installed: desktop entry not validated"
fi
if have appstreamcli; then
    # --no-net: the screenshot's address is not fetched.
    appstreamcli validate --no-net "$usr/share/metainfo/org.drovan.Drovan.metainfo.xml" >"$root/appstream" 2>&1 ||
        { cat "$root/appstream"; fail "appstreamcli validate failed"; }
else
    echo "appstreamcli not installed: AppStream metadata not validated"
fi

# One version: both programs, both manual pages, the AppStream release and the changelog.
[ "$("$usr/bin/drovan-cli" --version)" = "drovan-cli $version" ] || fail "drovan-cli --version is not $version"
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$usr/bin/drovan" --version)" = "drovan $version" ] ||
    fail "drovan --version is not $version"
grep -q "<release version=\"$version\"" "$usr/share/metainfo/org.drovan.Drovan.metainfo.xml" ||
    fail "the AppStream release is not $version"
[ "$(gzip -dc "$usr/share/doc/drovan/changelog.gz" | head -1)" = "drovan ($version) unstable; urgency=medium" ] ||
    fail "the changelog does not begin with $version"
for page in drovan drovan-cli; do
    gzip -dc "$usr/share/man/man1/$page.1.gz" | grep -q "^\.TH [A-Z-]* 1 \"[0-9-]*\" \"Drovan $version\"" ||
        fail "the manual page $page(1) does not name version $version"
done
if have man; then
    page=$(MANWIDTH=100 man -l "$usr/share/man/man1/drovan.1.gz" 2>/dev/null)
    grep -q 'plotter of plane curves' <<<"$page" || fail "the manual page drovan(1) does not render"
    page=$(MANWIDTH=100 man -l "$usr/share/man/man1/drovan-cli.1.gz" 2>/dev/null)
    grep -q 'command-line companion' <<<"$page" || fail "the manual page drovan-cli(1) does not render"
    # Every command of the script's command table has its entry.
    commands=$(grep -oE '^ *\{"[a-z-]+", "[a-z-]+[ "]' "$source_dir/src/cli/RunCommand.cpp" | cut -d'"' -f2)
    [ -n "$commands" ] || fail "no script commands found in RunCommand.cpp"
    language=$(sed -n '/^SCRIPT LANGUAGE/,/^EXAMPLES/p' <<<"$page")
    for command in $commands; do
        grep -qE "^ {7}(.*, )?$command( |,|$)" <<<"$language" || fail "drovan-cli(1) does not document '$command'"
    done
else
    echo "man not installed: manual pages not rendered"
fi

# The completion offers the subcommands, expr's options and function files.
mkdir "$root/work"
touch "$root/work/picture.fct" "$root/work/notes.txt"
completion=$(cd "$root/work" && bash -c 'source "$1"
    complete -p drovan-cli
    COMP_WORDS=(drovan-cli ""); COMP_CWORD=1; _drovan_cli; echo "${COMPREPLY[*]}"
    COMP_WORDS=(drovan-cli expr --de); COMP_CWORD=2; _drovan_cli; echo "${COMPREPLY[*]}"
    COMP_WORDS=(drovan-cli fct dump ""); COMP_CWORD=3; _drovan_cli; echo "${COMPREPLY[*]}"' \
    bash "$usr/share/bash-completion/completions/drovan-cli")
[ "$completion" = "complete -F _drovan_cli drovan-cli
expr fct run --help --version
--derive
picture.fct" ] || fail "unexpected completions: $completion"

# Each example opens (as the File menu opens it) with stored curves, and draws them.
for example in "${examples[@]}"; do
    file=$usr/share/drovan/examples/$example.fct
    "$usr/bin/drovan-cli" fct dump "$file" | grep -qE '^  curve: [1-9]' || fail "the example $example holds no curve"
    "$usr/bin/drovan-cli" fct render "$file" -o "$root/$example.png" || fail "the example $example does not draw"
done

# CPack writes into the build folder wherever it is started.
rm -rf "$build/package"
mkdir "$root/empty"
(cd "$root/empty" && cpack -G DEB --config "$build/CPackConfig.cmake" >/dev/null)
[ -z "$(ls -A "$root/empty")" ] || fail "cpack left files in the folder it was started in"
deb=$(ls "$build"/package/drovan_"$version"_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libqt6svg6 libstdc++6 libgcc-s1 libc6 qt6-qpa-plugins; do
    case "$depends" in *"$needed"*) ;; *) fail "the package does not depend on $needed: $depends" ;; esac
done
contents=$(dpkg-deb -c "$deb")
grep -q './usr/bin/drovan-cli$' <<<"$contents" || fail "the package holds no drovan-cli"
if have lintian; then
    # Errors and warnings fail; the pedantic and informational tags are printed.
    lintian --pedantic --fail-on error,warning "$deb" 2>/dev/null || fail "lintian found faults in the package"
else
    echo "lintian not installed: package not checked"
fi
(cd "$root" && cpack -G DEB -B "$root/again" --config "$build/CPackConfig.cmake" >/dev/null)
cmp -s "$deb" "$root"/again/drovan_*.deb || fail "a second packaging of the same build differs"
echo "installed and packaged: $(basename "$deb")"
