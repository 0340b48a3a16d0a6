#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Drovan and starts it, or builds it and runs the tests.
#   ./dev.sh start        build the desktop program (release preset) and start it
#   ./dev.sh test         build (release preset) and run every test
#   ./dev.sh test asan    the same under AddressSanitizer and UndefinedBehaviorSanitizer
# Missing build dependencies are installed with apt-get when run as root; otherwise the one
# apt-get line to run is printed.
set -euo pipefail

# The Debian 12 packages themselves, never a name that only another package provides:
# dpkg-query knows a package by its own name alone.
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-svg-dev qt6-tools-dev qt6-l10n-tools
          libgl1-mesa-dev libgtest-dev libgmock-dev libbenchmark-dev libmuparser-dev xvfb xauth clang
          clang-format qt6-qpa-plugins desktop-file-utils appstream lintian dpkg-dev man-db)

# The packages of the list that are not installed, one a line.
missing_packages() {
    local p
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
    done
}

install_missing() {
    local missing
    mapfile -t missing < <(missing_packages)
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
    else
        echo "Missing packages. Run:"
        echo "  sudo apt-get install -y ${missing[*]}"
        exit 1
    fi
}

# The desktop program needs a display (X11 or Wayland) unless Qt is told another platform.
require_display() {
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
        echo "drovan needs a display, and there is none (DISPLAY and WAYLAND_DISPLAY are unset)." >&2
        echo "Start it from a desktop session, or under a virtual display: xvfb-run ./dev.sh start" >&2
        echo "Without any display, drovan-cli runs the same engine: see ./dev.sh test and drovan-cli(1)." >&2
        exit 1
    fi
}

jobs=$(nproc 2>/dev/null || echo 2)

build() {
    local preset=$1
    shift
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs" "$@"
}

main() {
    cd "$(dirname "$0")"
    local command=${1:-start}
    local preset=${2:-release}
    case "$command" in
        start)
            require_display
            install_missing
            build "$preset" --target drovan
            exec "build/$preset/src/app/drovan" "${@:3}"
            ;;
        test)
            install_missing
            build "$preset"
            ctest --preset "$preset" -j "$jobs"
            ;;
        *)
            echo "usage: ./dev.sh start | test [release|debug|asan]" >&2
            exit 2
            ;;
    esac
}

# Sourced (by its test), it only defines its functions.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then main "$@"; fi
