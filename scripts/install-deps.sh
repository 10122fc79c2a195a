#!/usr/bin/env bash
# Installs every Debian package the build, the demo and the tests need. Idempotent and quiet when
# everything is already there; uses sudo when not run as root.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

packages=(
    # toolchain (patch applies the fixes to JUCE's plug-in wrappers at configure time)
    g++ cmake make pkg-config ccache patch
    # JUCE 7.0.5 and the system libraries its modules compile against
    juce-modules-source libasound2-dev libfreetype-dev libjpeg-dev libpng-dev zlib1g-dev
    libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libxrender-dev
    # the VST2 interface (clean-room headers) and the LV2 headers (both recommended by Debian's JUCE)
    fst-dev lv2-dev
    # the offline renderer's FLAC files (Debian's JUCE has no bundled codec); the user manual
    libflac-dev pandoc weasyprint
    # tests, benchmarks, fuzzing
    libgtest-dev libbenchmark-dev clang-14 libclang-rt-14-dev
    # the artwork program's typeface and the recompressor of its pictures; window tests and audio checks
    fonts-dejavu-core zopfli xvfb xauth xdotool imagemagick sox
    # a real DAW for the session tests: Ardour 7 run headless (ardour7-lua, its VST3 scanner);
    # about 53 MB to fetch, 210 MB installed
    ardour
    # a console LV2 host that drives plug-ins through control ports only, under a JACK server with its
    # dummy driver (no sound card); lv2info shows what LV2 hosts read from the bundle; lv2apply (in
    # lilv-utils) and lv2file render a file through an LV2 offering it no host features at all
    jalv jackd2 lilv-utils lv2file
    # the Linux release: Debian packages (dpkg-shlibdeps, Debian's package checker), the menu entry's
    # checker, manual pages from --help, binaries stripped and told apart, the tarballs
    dpkg-dev lintian desktop-file-utils help2man binutils file xz-utils
)

install_packages "${packages[@]}"
