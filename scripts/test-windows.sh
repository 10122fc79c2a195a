#!/usr/bin/env bash
# The Windows part of the test suite (scripts/test.sh runs it last): the cross build, then its tests
# under Wine, its plug-ins' and renderer's sound and state against a Linux build
# (VIRELDO_REFERENCE_BUILD_DIR, by default build/).
#
# Both run in a home of their own that holds presets of a user's, as on a machine where the Linux
# plug-in is used: afterwards the home must be as it was, byte for byte, and the Wine prefix's
# Documents must lie inside the build folder. And the build script, run alone, must leave nothing of Wine running.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

windows_build_dir="${VIRELDO_WINDOWS_BUILD_DIR:-$repo_root/build-windows}"
wine_prefix="$windows_build_dir/wine-prefix"
reference_dir="${VIRELDO_REFERENCE_BUILD_DIR:-$build_dir}"

# The compiler cache stays the one the other builds share.
if [ -z "${CCACHE_DIR:-}" ] && command -v ccache > /dev/null; then
    CCACHE_DIR=$(ccache -k cache_dir)
    export CCACHE_DIR
fi
user_home=$(mktemp -d "${TMPDIR:-/tmp}/vireldo-windows-home.XXXXXX")
user_presets="$user_home/Documents/Orvane/Presets/VireldoTZ7351"
mkdir -p "$user_presets/Factory" "$user_presets/My Presets"
cp "$repo_root/tests/data/DefaultPreset.tzpr" "$user_presets/Factory/Warm Keys.tzpr"
cp "$repo_root/tests/data/DefaultPreset.tzpr" "$user_presets/My Presets/Verse Pad.tzpr"
# Every file and folder in the home, each file with its checksum; caches aside (programs on Linux
# may keep theirs there).
home_listing() {
    (cd "$user_home" && find . -path ./.cache -prune -o -printf '%y %p\n' | LC_ALL=C sort \
        && find . -path ./.cache -prune -o -type f -exec sha256sum {} + | LC_ALL=C sort -k 2)
}
home_before=$(home_listing)

# Wine's server and the virtual display that goes with it stay up for two minutes after the last
# program: they end with the run.
trap '"$repo_root/cmake/wine-end.sh" "$wine_prefix" || true' EXIT
failures=()

HOME="$user_home" VIRELDO_REFERENCE_BUILD_DIR="$reference_dir" "$repo_root/scripts/build-windows.sh"
"$repo_root/cmake/wine-end.sh" --check "$wine_prefix" \
    || failures+=("scripts/build-windows.sh left processes of its Wine prefix running")

HOME="$user_home" ctest --test-dir "$windows_build_dir" --output-on-failure -j "$jobs" --timeout 900 \
    || failures+=("tests under Wine")

if [ "$(home_listing)" != "$home_before" ]; then
    diff <(echo "$home_before") <(home_listing) || true
    failures+=("the Windows build or tests changed the user's home ($user_home)")
fi
documents=$(realpath -m "$wine_prefix/drive_c/users/$(id -un)/Documents")
case "$documents/" in
    "$(realpath "$windows_build_dir")"/*) ;;
    *) failures+=("the Wine prefix's Documents lies outside the build folder: $documents") ;;
esac

if [ ${#failures[@]} -gt 0 ]; then
    printf 'FAIL: %s\n' "${failures[@]}" >&2
    echo "(the home they ran in is kept: $user_home)" >&2
    exit 1
fi
rm -rf "$user_home"
echo "ok: the Windows build and tests left the user's presets as they were and no Wine process running"
