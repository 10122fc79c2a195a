#!/usr/bin/env bash
# Cross-builds the product for 64-bit ARM Linux (aarch64, e.g. a Raspberry Pi 4/5 or an ARM
# pedalboard running a 64-bit Debian-based system) on this x86-64 machine, Release: the VST3, LV2,
# Standalone, the offline renderer and the test program. Installs what it needs from Debian first
# (the cross compiler, the arm64 libraries through multiarch, qemu-user to run target programs).
# Leaves the four products in out/arm64/ and zips them as out/VireldoTZ7351-<version>-linux-aarch64.zip.
#
#   VIRELDO_ARM64_BUILD_DIR     build folder (default build-arm64 in the repository)
#   VIRELDO_REFERENCE_BUILD_DIR an x86-64 build folder of the product (scripts/test.sh's): the aarch64
#                               renderer's output must equal its renderer's (ctest case
#                               render.matches_reference in the aarch64 build folder)
#
# Then `ctest` in the build folder runs the sound tests under qemu (see the README).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

arm_build_dir="${VIRELDO_ARM64_BUILD_DIR:-$repo_root/build-arm64}"

install_arm64_packages() {
    if ! dpkg --print-foreign-architectures | grep -qx arm64; then
        as_root dpkg --add-architecture arm64
    fi
    # Multiarch pairs must be the same version: installing these upgrades the native halves
    # (libc6, zlib1g, ...) to the archive's current versions. Not libcurl4-openssl-dev:arm64 or
    # libwebkit2gtk-4.0-dev:arm64: they would remove juce-modules-source (the product needs neither).
    # libstdc++6:arm64 in the multiarch folder is what target programs run by qemu load (the cross
    # compiler's own copy sits elsewhere).
    install_packages crossbuild-essential-arm64 qemu-user-static \
        libasound2-dev:arm64 libfreetype-dev:arm64 libfontconfig1-dev:arm64 libjpeg-dev:arm64 \
        libpng-dev:arm64 zlib1g-dev:arm64 libx11-dev:arm64 libxext-dev:arm64 libxinerama-dev:arm64 \
        libxrandr-dev:arm64 libxcursor-dev:arm64 libxcomposite-dev:arm64 libxrender-dev:arm64 \
        libflac-dev:arm64 libgtest-dev:arm64 libstdc++6:arm64 zip
}

"$repo_root/scripts/install-deps.sh"
install_arm64_packages

echo "== Cross build for aarch64 (Release)"
build_dir=$arm_build_dir
cmake_options=(-DCMAKE_TOOLCHAIN_FILE="$repo_root/cmake/toolchains/linux-aarch64.cmake"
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
