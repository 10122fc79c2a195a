#!/usr/bin/env bash
# Runs the whole test suite: builds the product and its tests (Release), proves the audio/message
# thread hand-over race-free under ThreadSanitizer, fuzzes the state and preset readers for a
# bounded time, then runs every unit and real-host test with ctest. Then the aarch64 cross build:
# its sound tests under qemu, and its renderer's output against this build's, bit for bit. Then the
# Windows cross build: its tests under Wine, its plug-ins' and renderer's sound and state against
# this build's. Last, the release (scripts/release.sh): each Debian package, tarball and the Windows
# installer unpacked or installed into scratch folders, loaded, played and removed again.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$repo_root/scripts/install-deps.sh"
mkdir -p "$build_dir"

echo "== Build (Release)"
configure_and_build

echo "== ThreadSanitizer: audio thread against automation and model switches"
tsan_dir="$build_dir-tsan"
mkdir -p "$tsan_dir"
cmake -S "$repo_root" -B "$tsan_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIRELDO_SANITIZER=thread > "$tsan_dir.configure.log" 2>&1 \
    || { cat "$tsan_dir.configure.log"; exit 1; }
cmake --build "$tsan_dir" -j "$jobs" --target vireldo_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$repo_root/tests/tsan.supp" \
    "$tsan_dir/tests/vireldo_tests" --gtest_filter='*Concurrency*'

if [ -x "$repo_root/scripts/fuzz.sh" ]; then
    echo "== Fuzzing"
    "$repo_root/scripts/fuzz.sh"
fi

echo "== Unit and real-host tests"
cd "$build_dir"
# The hosted plug-ins and the editor tests need no display; the framework still wants a HOME.
ctest --output-on-failure -j "$jobs" --timeout 900

echo "== aarch64: cross build, sound tests under qemu, renderer against the x86-64 one"
# The aarch64 libraries come into a sysroot of the build's own: the system gains no foreign
# architecture, and no package already installed changes (new native tools may be added).
installed_packages() { dpkg-query -W -f '${Package}:${Architecture} ${Version}\n' | LC_ALL=C sort; }
packages_before=$(installed_packages)
architectures_before=$(dpkg --print-foreign-architectures)
VIRELDO_REFERENCE_BUILD_DIR="$build_dir" "$repo_root/scripts/build-arm64.sh"
# Each package installed before with its version now (or "removed"); those that differ.
changed=$(LC_ALL=C join -a 1 -e removed -o 1.1,1.2,2.2 <(echo "$packages_before") <(installed_packages) | awk '$2 != $3')
architectures_after=$(dpkg --print-foreign-architectures)
if [ -n "$changed" ] || [ "$architectures_after" != "$architectures_before" ]; then
    echo "FAIL: the aarch64 build changed the system's packages (foreign architectures before: '$architectures_before', after: '$architectures_after'):" >&2
    printf '%s\n' "$changed" >&2
    exit 1
fi
ctest --test-dir "${VIRELDO_ARM64_BUILD_DIR:-$repo_root/build-arm64}" --output-on-failure -j "$jobs" --timeout 900

echo "== Windows x64: cross build, tests under Wine, sound and state against the Linux build"
# In a home of its own holding a user's presets, which must come through untouched.
VIRELDO_REFERENCE_BUILD_DIR="$build_dir" "$repo_root/scripts/test-windows.sh"

echo "== Release: the packages, tarballs and Windows installer, unpacked and installed in scratch folders only"
"$repo_root/scripts/release.sh"
release_tests_dir="$repo_root/build-release-tests"
cmake -S "$repo_root/tests/release" -B "$release_tests_dir" -DVIRELDO_RELEASE_DIR="$repo_root/out/release" \
    -DVIRELDO_NATIVE_BUILD_DIR="$build_dir" -DVIRELDO_ARM64_BUILD_DIR="${VIRELDO_ARM64_BUILD_DIR:-$repo_root/build-arm64}" \
    -DVIRELDO_WINDOWS_BUILD_DIR="${VIRELDO_WINDOWS_BUILD_DIR:-$repo_root/build-windows}" > "$release_tests_dir.configure.log" 2>&1 \
    || { cat "$release_tests_dir.configure.log"; exit 1; }
ctest --test-dir "$release_tests_dir" --output-on-failure -j "$jobs" --timeout 900
