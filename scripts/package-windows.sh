#!/usr/bin/env bash
# Makes the Windows release from what scripts/build-windows.sh leaves in out/windows/: the binaries
# stripped (their debug symbols kept beside the release, in a zip of their own), then
#
#   out/release/VireldoTZ7351-<version>-windows-x64-setup.exe          the installer (NSIS)
#   out/release/VireldoTZ7351-<version>-windows-x64.zip                the same files to copy by hand
#   out/release/VireldoTZ7351-<version>-windows-x64-debug-symbols.zip  for reading a crash report: its
#                                         folder is the zip's, so that unpacked over it, each binary's
#                                         symbols lie beside it, where a debugger looks for them
#
# and prints each binary's size before and after stripping. Installs what it needs first (nsis,
# zip, and what the release tests of these use). Files are dated and ordered alike in every run,
# so the same binaries give the same zips and the same installer.
#
#   VIRELDO_WINDOWS_BUILD_DIR   the Windows build folder (default build-windows in the repository)
#   SOURCE_DATE_EPOCH           the date of the zips' files and of the stripped binaries' headers
#                               (default: the last commit's)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# p7zip-full and unzip: the release tests unpack the installer and the zips.
install_packages nsis zip unzip p7zip-full file binutils-mingw-w64-x86-64 cmake

windows_build_dir="${VIRELDO_WINDOWS_BUILD_DIR:-$repo_root/build-windows}"
version=$(product_version)
package="VireldoTZ7351-$version-windows-x64"
built="$repo_root/out/windows/$package"
presets_tool="$windows_build_dir/tools/presets/vireldo-presets.exe"
[ -d "$built" ] && [ -f "$presets_tool" ] \
    || { echo "package-windows.sh: no Windows build of $version in $built and $windows_build_dir (run scripts/build-windows.sh)" >&2; exit 1; }

release_dir="$repo_root/out/release"
stage="$windows_build_dir/release"
symbols="$package-debug-symbols"
rm -rf "$stage"
mkdir -p "$stage/$package" "$stage/installer" "$stage/symbols/$package" "$release_dir"

# The date of the release's files, also in each stripped binary's header (otherwise this run's time).
export_source_date_epoch

echo "== Stripping a copy of the Windows build"
cp -R "$built/." "$stage/$package/"
cp "$presets_tool" "$stage/installer/"
"$repo_root/scripts/strip-binaries.sh" "$stage/$package" "$stage/symbols/$package" > /dev/null
"$repo_root/scripts/strip-binaries.sh" "$stage/installer" "$stage/symbols/$package" > /dev/null

printf '%-70s %12s %12s\n' "binary" "as built" "stripped"
while IFS= read -r -d '' debug_file; do
    relative=${debug_file#"$stage/symbols/$package/"}
    relative=${relative%.debug}
    if [ -f "$built/$relative" ]; then before="$built/$relative"; after="$stage/$package/$relative"
    else before="$presets_tool"; after="$stage/installer/$relative"; fi
    printf '%-70s %12d %12d\n' "$relative" "$(stat -c %s "$before")" "$(stat -c %s "$after")"
done < <(find "$stage/symbols" -type f -name '*.debug' -print0 | LC_ALL=C sort -z)

echo "== Zips"
zip_folder "$stage" "$package" "$release_dir/$package.zip"
zip_folder "$stage/symbols" "$package" "$release_dir/$symbols.zip"

echo "== Installer"
"$repo_root/packaging/windows/make-installer.sh" "$stage/$package" "$stage/installer/vireldo-presets.exe" \
    "$version" "$release_dir/$package-setup.exe"

for artefact in "$package-setup.exe" "$package.zip" "$symbols.zip"; do
    printf '%-70s %12d\n' "out/release/$artefact" "$(stat -c %s "$release_dir/$artefact")"
done
