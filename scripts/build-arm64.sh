#!/usr/bin/env bash
# Cross-builds the product for 64-bit ARM Linux (aarch64, e.g. a Raspberry Pi 4/5 or an ARM
# pedalboard running a 64-bit Debian-based system) on this x86-64 machine, Release: the VST3, LV2,
# Standalone, the offline renderer and the test program. Installs the cross compiler and qemu-user
# from Debian, and takes the arm64 libraries into a sysroot of the build's own: Debian's arm64
# packages, fetched with an apt set-up inside the build folder and unpacked, not installed (no
# architecture added to the system, no system package changed).
# Leaves the four products in out/arm64/ and zips them as out/VireldoTZ7351-<version>-linux-aarch64.zip.
#
#   VIRELDO_ARM64_BUILD_DIR     build folder (default build-arm64 in the repository); the sysroot
#                               is its sysroot/ folder
#   VIRELDO_REFERENCE_BUILD_DIR an x86-64 build folder of the product (scripts/test.sh's): the aarch64
#                               renderer's output must equal its renderer's (ctest case
#                               render.matches_reference in the aarch64 build folder)
#
# Then `ctest` in the build folder runs the sound tests under qemu (see the README).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$repo_root/scripts/private-apt.sh"

arm_build_dir="${VIRELDO_ARM64_BUILD_DIR:-$repo_root/build-arm64}"
sysroot="$arm_build_dir/sysroot"

# What the product and its tests compile and link against, and what the programs qemu runs load:
# the libraries JUCE's modules use (ALSA, FreeType, JPEG, PNG, zlib, the X11 headers: X11 itself is
# loaded only when a window opens), libFLAC for the renderer, the LV2 headers of the board test,
# GoogleTest, and libstdc++6 (nothing else pulls it in). Apt adds what they depend on (libc6, ...).
sysroot_packages=(libasound2-dev libfreetype-dev libjpeg62-turbo-dev libpng-dev zlib1g-dev
    libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libxcomposite-dev libxrender-dev
    libflac-dev lv2-dev libgtest-dev libstdc++6)

# Fetched once, again when the list above changes.
fetch_sysroot() {
    local stamp="$sysroot/.vireldo-packages"
    printf '%s\n' "${sysroot_packages[@]}" | cmp -s - "$stamp" && return 0
    echo "== Debian's arm64 libraries into $sysroot"
    private_apt_init "$arm_build_dir/sysroot-apt" deb arm64 || return 1
    private_apt_update || return 1
    private_apt_download "${sysroot_packages[@]}" || return 1
    rm -rf "$sysroot"
    mkdir -p "$sysroot"
    local package link
    for package in "$private_apt_dir"/archives/*.deb; do
        dpkg-deb -x "$package" "$sysroot" || return 1
    done
    # The development links to libraries in /lib (libm.so, libz.so, ...) are absolute: the kernel
    # would follow them to the build machine's files (or to nothing, and the linker would quietly
    # take the static library instead). Made relative, they stay inside the sysroot.
    while IFS= read -r -d '' link; do
        ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$sysroot$(readlink "$link")")" "$link" || return 1
    done < <(find "$sysroot" -type l -lname '/*' -print0)
    printf '%s\n' "${sysroot_packages[@]}" > "$stamp"
}

"$repo_root/scripts/install-deps.sh"
install_packages g++-aarch64-linux-gnu qemu-user-static zip
fetch_sysroot

echo "== Cross build for aarch64 (Release)"
build_dir=$arm_build_dir
cmake_options=(-DCMAKE_TOOLCHAIN_FILE="$repo_root/cmake/toolchains/linux-aarch64.cmake"
               -DVIRELDO_AARCH64_SYSROOT="$sysroot"
               -DVIRELDO_REFERENCE_BUILD_DIR="${VIRELDO_REFERENCE_BUILD_DIR:-}")
mkdir -p "$build_dir"
configure_and_build --target VireldoTZ7351_VST3 VireldoTZ7351_LV2 VireldoTZ7351_Standalone \
    tz7351-render vireldo-demo-clip vireldo_tests vireldo_board_tests

echo "== Packaging"
artefacts="$build_dir/VireldoTZ7351_artefacts/Release"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
out_dir="$repo_root/out/arm64"
package="VireldoTZ7351-$version-linux-aarch64"
rm -rf "$out_dir"
mkdir -p "$out_dir"
cp -R "$artefacts/VST3/Vireldo TZ7351.vst3" "$artefacts/LV2/Vireldo TZ7351.lv2" \
      "$artefacts/Standalone/Vireldo TZ7351" "$build_dir/tools/render/tz7351-render" "$out_dir/"

# The archive unpacks into one folder named after the product, version and platform.
zip_file="$repo_root/out/$package.zip"
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
ln -s "$out_dir" "$staging/$package"
rm -f "$zip_file"
(cd "$staging" && zip -q -r "$zip_file" "$package")

echo "aarch64 build in $out_dir:"
(cd "$out_dir" && ls -1)
echo "archive: $zip_file"
