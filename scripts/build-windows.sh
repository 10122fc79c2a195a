#!/usr/bin/env bash
# Cross-builds the product for 64-bit Windows on this Linux machine with MinGW-w64, Release: the VST3,
# the VST2 DLL, the Standalone .exe, the offline renderer, the host program and the test program, all
# statically linked (they import Windows' own DLLs only). Installs what it needs from Debian first
# (the cross compiler, MinGW's zlib, Wine to run target programs, xvfb for windows), and builds the
# libraries Debian's JUCE leaves out (libpng, libjpeg-turbo, libFLAC) from Debian's own source
# packages with the same compiler. Leaves the products in out/windows/ and zips the part a user
# installs as out/windows/VireldoTZ7351-<version>-windows-x64.zip.
#
#   VIRELDO_WINDOWS_BUILD_DIR   build folder (default build-windows in the repository)
#   VIRELDO_REFERENCE_BUILD_DIR an x86-64 Linux build folder of the product (scripts/test.sh's): the
#                               Windows plug-ins' output is compared with its renderer's and a state
#                               saved by the Windows VST3 is restored in its VST3 (ctest cases in the
#                               Windows build folder)
#
# Then `ctest` in the build folder runs the Windows tests under Wine (see the README).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

windows_build_dir="${VIRELDO_WINDOWS_BUILD_DIR:-$repo_root/build-windows}"
libraries_dir="$windows_build_dir/third-party"
toolchain="$repo_root/cmake/toolchains/windows-x64.cmake"

# The build runs Windows programs under Wine (the test program lists its tests), in the build
# folder's prefix: its server, the programs the server keeps and its virtual display would stay up
# for two minutes after the last one, and a wine-run.sh with them, waiting for the server. They end
# with this script, however it ends; ctest's first Windows program starts them again.
trap '"$repo_root/cmake/wine-end.sh" "$windows_build_dir/wine-prefix"' EXIT

"$repo_root/scripts/install-deps.sh"
install_packages g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev libz-mingw-w64-dev wine64 \
    xvfb xauth imagemagick dpkg-dev zip

# libpng, libjpeg-turbo and libFLAC from Debian's source packages (build_libraries).
source "$repo_root/scripts/windows-libraries.sh"

# The manual and the factory presets are the same files for every system: made by the Linux build
# (built here if it is not yet), which the Windows tests also compare against.
reference_dir="${VIRELDO_REFERENCE_BUILD_DIR:-$build_dir}"
echo "== The Linux build the Windows build is compared with: $reference_dir"
build_dir=$reference_dir
mkdir -p "$build_dir"
configure_and_build --target VireldoTZ7351_VST3 vireldo-host tz7351-render vireldo-demo-clip vireldo-presets vireldo-plots
cmake --build "$build_dir" --target vireldo_manual > "$build_dir.manual.log" 2>&1 \
    || { cat "$build_dir.manual.log"; exit 1; }

build_libraries

echo "== Cross build for Windows x64 (Release)"
build_dir=$windows_build_dir
cmake_options=(-DCMAKE_TOOLCHAIN_FILE="$toolchain"
               -DVIRELDO_WINDOWS_LIBRARIES="$libraries_dir/prefix"
               -DVIRELDO_REFERENCE_BUILD_DIR="$(realpath "$reference_dir")")
configure_and_build --target VireldoTZ7351_VST3 VireldoTZ7351_VST VireldoTZ7351_Standalone \
    tz7351-render vireldo-host vireldo-presets vireldo_tests

echo "== Packaging"
artefacts="$build_dir/VireldoTZ7351_artefacts/Release"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
package="VireldoTZ7351-$version-windows-x64"
out_dir="$repo_root/out/windows"
content="$out_dir/$package"
rm -rf "$out_dir"
mkdir -p "$content/Presets" "$out_dir/testing"

cp -R "$artefacts/VST3/Vireldo TZ7351.vst3" "$artefacts/VST/Vireldo TZ7351.dll" \
      "$artefacts/Standalone/Vireldo TZ7351.exe" "$build_dir/tools/render/tz7351-render.exe" "$content/"
"$reference_dir/tools/presets/vireldo-presets" write "$repo_root/resources/presets/factory.csv" "$content/Presets" > /dev/null
cp "$reference_dir/docs/manual/VireldoTZ7351 Manual.pdf" "$content/"
sed "s/@VERSION@/$version/" "$repo_root/resources/windows/Install.txt" | sed 's/$/\r/' > "$content/Install.txt"
# The host program and the test program, for trying the build under Wine; not for users.
cp "$build_dir/tools/plugin-host/vireldo-host.exe" "$build_dir/tests/vireldo_tests.exe" "$out_dir/testing/"

# Only Windows' own DLLs may be imported: nothing of MinGW's runtime is shipped.
for binary in "$content/Vireldo TZ7351.vst3/Contents/x86_64-win/Vireldo TZ7351.vst3" "$content/Vireldo TZ7351.dll" \
              "$content/Vireldo TZ7351.exe" "$content/tz7351-render.exe"; do
    imports=$(x86_64-w64-mingw32-objdump -p "$binary" | sed -n 's/^\tDLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
    foreign=$(grep -v -x -E '(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|comdlg32|comctl32|imm32|winmm|version|ws2_32|wsock32|wininet|shlwapi|msvcrt|rpcrt4|uuid|winspool\.drv|dwmapi|setupapi|crypt32|iphlpapi|netapi32|userenv|dxgi|d2d1|dwrite|opengl32|api-ms-win-[a-z0-9-]+)\.dll' <<< "$imports" || true)
    [ -z "$foreign" ] || { echo "$binary imports DLLs that are not Windows' own: $foreign"; exit 1; }
done

zip_file="$out_dir/$package.zip"
(cd "$out_dir" && zip -q -r "$zip_file" "$package")

echo "Windows build in $out_dir:"
(cd "$content" && ls -1)
echo "archive: $zip_file"
