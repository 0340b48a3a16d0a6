#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Drovan and starts it, or builds it and runs the tests.
#   ./dev.sh start        build (release preset) and start the program
#   ./dev.sh test         build (release preset) and run every test
#   ./dev.sh test asan    the same under AddressSanitizer and UndefinedBehaviorSanitizer
# Missing build dependencies are installed with apt-get when run as root; otherwise the one
# apt-get line to run is printed.
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake ninja-build g++ pkg-config qt6-base-dev libqt6svg6-dev libgl1-mesa-dev
          libgtest-dev libgmock-dev libbenchmark-dev libmuparser-dev xvfb xauth clang
          clang-format qt6-qpa-plugins desktop-file-utils)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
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

jobs=$(nproc 2>/dev/null || echo 2)

build() {
    local preset=$1
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
}

command=${1:-start}
preset=${2:-release}
case "$command" in
    start)
        install_missing
        build "$preset"
        if [ -x "build/$preset/src/app/drovan" ]; then
            exec "build/$preset/src/app/drovan"
        fi
        exec "build/$preset/src/cli/drovan-cli" "${@:3}"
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
