#!/usr/bin/env bash
# Builds every release artefact from this tree and leaves them in out/release/, named with the
# product's version (cmake/Identity.cmake), with SHA256SUMS over them:
#
#   VireldoTZ7351-<version>-windows-x64-setup.exe     the Windows installer
#   VireldoTZ7351-<version>-windows-x64.zip           the same files, for copying by hand
#   vireldo-tz7351_<version>_amd64.deb, _arm64.deb    Debian packages (x86-64, 64-bit ARM)
#   VireldoTZ7351-<version>-linux-x86_64.tar.xz       the same for other distributions, with install.sh
#   VireldoTZ7351-<version>-linux-aarch64.tar.xz
#   VireldoTZ7351-<version>-linux-aarch64.zip         the 64-bit ARM files, for copying by hand
#   *-debug-symbols.*                                 the binaries' debug symbols, kept apart
#
# Every binary in them is stripped. It installs what it needs first (Debian packages only) and
# changes no system configuration; the builds are the usual ones (build/, build-arm64/,
# build-windows/), so a second run only redoes what changed.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$repo_root/scripts/install-deps.sh"
version=$(product_version)
release_dir="$repo_root/out/release"

echo "== Linux x86-64 (Release)"
mkdir -p "$build_dir"
configure_and_build --target VireldoTZ7351_VST3 VireldoTZ7351_LV2 VireldoTZ7351_VST VireldoTZ7351_Standalone \
    tz7351-render vireldo-presets vireldo-host vireldo-demo-clip vireldo-plots
cmake --build "$build_dir" --target vireldo_manual > "$build_dir.manual.log" 2>&1 \
    || { cat "$build_dir.manual.log"; exit 1; }

echo "== Linux aarch64"
VIRELDO_REFERENCE_BUILD_DIR="$build_dir" "$repo_root/scripts/build-arm64.sh"

echo "== Windows x64"
VIRELDO_REFERENCE_BUILD_DIR="$build_dir" "$repo_root/scripts/build-windows.sh"

echo "== Packages"
rm -rf "$release_dir"
mkdir -p "$release_dir"
"$repo_root/scripts/package-linux.sh" amd64
"$repo_root/scripts/package-linux.sh" arm64
"$repo_root/scripts/package-windows.sh"

# The 64-bit ARM files as the cross build leaves them, stripped, for a board without a package manager.
arm64_zip="VireldoTZ7351-$version-linux-aarch64"
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
cp -R "$repo_root/out/arm64" "$staging/$arm64_zip"
"$repo_root/scripts/strip-binaries.sh" "$staging/$arm64_zip" "$staging/debug" > /dev/null
export_source_date_epoch
zip_folder "$staging" "$arm64_zip" "$release_dir/$arm64_zip.zip"

(cd "$release_dir" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%P\n' | LC_ALL=C sort | xargs -d '\n' sha256sum > SHA256SUMS)

echo "Release $version in $release_dir:"
(cd "$release_dir" && ls -l --block-size=K | tail -n +2)
