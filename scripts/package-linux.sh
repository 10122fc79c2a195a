#!/usr/bin/env bash
# Packages a Release build of the product for Linux, for one processor: a Debian package, a tarball
# for other distributions (with its install.sh) and the binaries' debug symbols beside them.
#
#   scripts/package-linux.sh amd64|arm64
#
# leaves in out/release/ (VIRELDO_RELEASE_DIR):
#   vireldo-tz7351_<version>_<amd64|arm64>.deb
#   VireldoTZ7351-<version>-linux-<x86_64|aarch64>.tar.xz
#   VireldoTZ7351-<version>-linux-<x86_64|aarch64>-debug-symbols.tar.xz
#
# The processor's build folder must hold the Release build of the plug-ins, the Standalone and
# tz7351-render: build/ (VIRELDO_BUILD_DIR) for amd64, build-arm64/ (VIRELDO_ARM64_BUILD_DIR) for
# arm64. The factory presets, the manual and the renderer's manual page are the same for every
# processor and come from the native build (vireldo-presets; `cmake --build build --target
# vireldo_manual`; tz7351-render --help).
#
# The package's Depends are dpkg-shlibdeps' reading of every binary in it. For arm64 the libraries'
# packages are Debian's arm64 .debs, unpacked here, never installed: VIRELDO_ARM64_DEBS, a folder of
# them (by default the download of the aarch64 build's sysroot, build-arm64/sysroot-apt/archives).
set -euo pipefail
shopt -s inherit_errexit
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

fail() {
    echo "package-linux.sh: $*" >&2
    exit 1
}

[ $# -eq 1 ] || { echo "usage: $0 amd64|arm64" >&2; exit 2; }
arch=$1
native_build=$build_dir
case $arch in
    amd64) processor=x86_64 machine_type="x86-64" target_build=$native_build ;;
    arm64) processor=aarch64 machine_type="ARM aarch64" target_build="${VIRELDO_ARM64_BUILD_DIR:-$repo_root/build-arm64}"
           arm64_debs="${VIRELDO_ARM64_DEBS:-$target_build/sysroot-apt/archives}" ;;
    *)     echo "usage: $0 amd64|arm64" >&2; exit 2 ;;
esac

"$repo_root/scripts/install-deps.sh"
# The cross binutils strip aarch64 files and read them for dpkg-shlibdeps.
[ "$arch" = arm64 ] && install_packages binutils-aarch64-linux-gnu

packaging="$repo_root/packaging/linux"
version=$(product_version)
[ "$(dpkg-parsechangelog -l "$packaging/changelog" -S Version)" = "$version" ] \
    || fail "packaging/linux/changelog has no entry for version $version (cmake/Identity.cmake) at its top"
out_dir="${VIRELDO_RELEASE_DIR:-$repo_root/out/release}"
name="VireldoTZ7351-$version-linux-$processor"
deb_file="$out_dir/vireldo-tz7351_${version}_$arch.deb"

# Every file of the packages gets the time of the last commit: the same sources give the same archives.
export_source_date_epoch

# The build's files, checked before anything is made.
target_artefacts="$target_build/VireldoTZ7351_artefacts/Release"
lv2_bundle="$target_artefacts/LV2/Vireldo TZ7351.lv2"
vst3_bundle="$target_artefacts/VST3/Vireldo TZ7351.vst3"
vst2_library="$target_artefacts/VST/libVireldo TZ7351.so"
standalone="$target_artefacts/Standalone/Vireldo TZ7351"
renderer="$target_build/tools/render/tz7351-render"
native_renderer="$native_build/tools/render/tz7351-render"
presets_tool="$native_build/tools/presets/vireldo-presets"
manual="$native_build/docs/manual/VireldoTZ7351 Manual.pdf"

required=("$lv2_bundle/libVireldo TZ7351.so" "$lv2_bundle/manifest.ttl" "$vst3_bundle/Contents/$processor-linux/Vireldo TZ7351.so"
          "$standalone" "$renderer" "$native_renderer" "$presets_tool")
# Hosts on ARM boards are LV2 and VST3 hosts: the VST2 goes to x86-64 only.
[ "$arch" = amd64 ] && required+=("$vst2_library")
for file in "${required[@]}"; do
    [ -f "$file" ] || fail "missing $file: build the $arch Release build first (scripts/common.sh configure_and_build, scripts/build-arm64.sh)"
done
[ -f "$manual" ] || fail "missing $manual: cmake --build $native_build --target vireldo_manual"
[[ $(file -b "$renderer") == *"$machine_type"* ]] || fail "$renderer is not a $machine_type program: $target_build is not the $arch build"

work="$target_build/package-linux"
rm -rf "$work"
mkdir -p "$work" "$out_dir"

# One tree of the installed files, laid out as below /usr; the package puts it at /usr, the tarball
# ships it as its folder (bin/, lib/, share/).
tree="$work/tree"
doc="$tree/share/doc/vireldo-tz7351"
install -d "$tree/bin" "$tree/lib/lv2" "$tree/lib/vst3" "$tree/share/man/man1" "$tree/share/applications" "$doc"
cp -R "$lv2_bundle" "$tree/lib/lv2/"
cp -R "$vst3_bundle" "$tree/lib/vst3/"
if [ "$arch" = amd64 ]; then
    install -d "$tree/lib/vst"
    cp "$vst2_library" "$tree/lib/vst/"
fi
cp "$standalone" "$tree/bin/vireldo-tz7351"
cp "$renderer" "$tree/bin/tz7351-render"

"$presets_tool" write "$repo_root/resources/presets/factory.csv" "$tree/share/vireldo-tz7351/presets" > /dev/null
cp "$manual" "$doc/"
cp "$packaging/copyright" "$doc/copyright"
gzip -9n < "$packaging/changelog" > "$doc/changelog.gz"

# Manual pages: the renderer's made from its own --help (the same text on every processor), the
# Standalone's written by hand.
# help2man does not know the help's lower-case "usage:" line (the include file's SYNOPSIS says it) and
# fills the example commands into one paragraph: the first is left out, the others kept one a line.
help2man --no-info --section=1 --source=Orvane --manual="User Commands" --include="$packaging/tz7351-render.h2m" \
    "$native_renderer" \
    | awk '/^\.PP$/ { held = $0; next }
           held != "" { if ($0 !~ /^usage: /) print held "\n" $0; held = ""; next }
           /^\.SH EXAMPLES$/ { print; getline; print ".RS\n.nf"; examples = 1; next }
           examples && /^\.SH / { print ".fi\n.RE"; examples = 0 }
           { print }' > "$work/tz7351-render.1"
gzip -9n < "$work/tz7351-render.1" > "$tree/share/man/man1/tz7351-render.1.gz"
sed "s/@VERSION@/$version/g" "$packaging/vireldo-tz7351.1" | gzip -9n > "$tree/share/man/man1/vireldo-tz7351.1.gz"

cp "$packaging/vireldo-tz7351.desktop" "$tree/share/applications/"
desktop-file-validate "$tree/share/applications/vireldo-tz7351.desktop"
"$packaging/make-icon.sh" "$repo_root/resources/artwork" "$tree/share/icons/hicolor" 48 128 256

# Programs are executable; everything else, plug-ins included, is plain data to its host.
find "$tree" -type d -exec chmod 755 {} +
find "$tree" -type f -exec chmod 644 {} +
chmod 755 "$tree/bin/"*

# Stripped in place; the symbols mirror the installed paths below /usr, as gdb looks for them in
# /usr/lib/debug.
symbols="$work/symbols/$name-debug-symbols"
"$repo_root/scripts/strip-binaries.sh" "$tree" "$symbols/usr"
find "$tree" "$symbols" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

# The arm64 runtime packages of the libraries, unpacked with their control files (symbols, shlibs)
# for dpkg-shlibdeps to read; packages without shared libraries are left out.
unpack_arm64_runtime() {
    [ -d "$arm64_debs" ] && compgen -G "$arm64_debs/*.deb" > /dev/null \
        || fail "no arm64 .debs in $arm64_debs (VIRELDO_ARM64_DEBS): the aarch64 build's sysroot download holds them"
    local deb package control_files
    mkdir -p "$work/arm64-runtime"
    for deb in "$arm64_debs"/*.deb; do
        [ "$(dpkg-deb -f "$deb" Architecture)" = arm64 ] || continue
        control_files=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t)
        grep -qE '^(\./)?(shlibs|symbols)$' <<< "$control_files" || continue
        package=$(dpkg-deb -f "$deb" Package)
        dpkg-deb -R "$deb" "$work/arm64-runtime/$package"
    done
}

# Sets depends: dpkg-shlibdeps over every binary of the package, in the package's own tree.
shared_library_depends() {
    local root=$1 binaries=() search=() file
    while IFS= read -r -d '' file; do
        case "$(file -b "$file")" in ELF*) binaries+=("-e$file") ;; esac
    done < <(find "$root/usr" -type f -print0 | LC_ALL=C sort -z)
    if [ "$arch" = arm64 ]; then
        unpack_arm64_runtime
        for file in "$work/arm64-runtime"/*; do search+=("-S$file"); done
    fi
    # dpkg-shlibdeps reads the name of the package from a source package's control file.
    mkdir -p "$work/shlibdeps/debian"
    printf 'Source: vireldo-tz7351\n\nPackage: vireldo-tz7351\nArchitecture: any\n' > "$work/shlibdeps/debian/control"
    depends=$(cd "$work/shlibdeps" && DEB_HOST_ARCH=$arch dpkg-shlibdeps -O "${search[@]}" "${binaries[@]}" \
              | sed -n 's/^shlibs:Depends=//p')
    [ -n "$depends" ] || fail "dpkg-shlibdeps found no dependencies"
}

# The Debian package.
deb_root="$work/deb"
mkdir -p "$deb_root/DEBIAN"
cp -a "$tree" "$deb_root/usr"
# The manual registered with doc-base, as Debian's documentation browsers list it (the format takes a
# list of patterns split at spaces: the space in the manual's name is matched by a "?").
install -D -m 644 "$packaging/doc-base" "$deb_root/usr/share/doc-base/vireldo-tz7351-manual"
if [ -s "$packaging/lintian-overrides" ]; then
    install -D -m 644 "$packaging/lintian-overrides" "$deb_root/usr/share/lintian/overrides/vireldo-tz7351"
fi
shared_library_depends "$deb_root"
provides="lv2-plugin"
[ "$arch" = amd64 ] && provides+=", vst-plugin"
# As dpkg counts it: each file in KiB rounded up, one for each folder.
installed_size=$(find "$deb_root/usr" \( -type f -printf '%s\n' \) -o \( -type d -printf '1024\n' \) \
                 | awk '{ total += int(($1 + 1023) / 1024) } END { print total }')
control=$(< "$packaging/control.in")
control=${control//@VERSION@/$version}
control=${control//@ARCH@/$arch}
control=${control//@INSTALLED_SIZE@/$installed_size}
control=${control//@DEPENDS@/$depends}
control=${control//@PROVIDES@/$provides}
printf '%s\n' "$control" > "$deb_root/DEBIAN/control"
(cd "$deb_root" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) > "$deb_root/DEBIAN/md5sums"
find "$deb_root" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
chmod 644 "$deb_root/DEBIAN/control" "$deb_root/DEBIAN/md5sums"
rm -f "$deb_file"
dpkg-deb --build --root-owner-group -Zxz -z9 "$deb_root" "$deb_file" > /dev/null

# The tarball: the same tree in one folder named after the product, version and processor, with the
# installer. Owner root, fixed times and order: the same tree gives the same archive.
tarball_root="$work/tarball"
mkdir -p "$tarball_root"
cp -a "$tree" "$tarball_root/$name"
sed -e "s/@VERSION@/$version/g" -e "s/@PROCESSOR@/$processor/g" "$packaging/install.sh" > "$tarball_root/$name/install.sh"
sed -e "s/@VERSION@/$version/g" -e "s/@PROCESSOR@/$processor/g" "$packaging/INSTALL" > "$tarball_root/$name/INSTALL"
chmod 755 "$tarball_root/$name/install.sh"
chmod 644 "$tarball_root/$name/INSTALL"
find "$tarball_root" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

make_tarball() {
    local folder=$1 top=$2 archive=$3
    tar -C "$folder" --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$SOURCE_DATE_EPOCH" \
        -cf - "$top" | xz -9 -T1 > "$archive.new"
    mv -f "$archive.new" "$archive"
}
make_tarball "$tarball_root" "$name" "$out_dir/$name.tar.xz"
make_tarball "$work/symbols" "$name-debug-symbols" "$out_dir/$name-debug-symbols.tar.xz"

echo "Linux $arch packages in $out_dir:"
for file in "$deb_file" "$out_dir/$name.tar.xz" "$out_dir/$name-debug-symbols.tar.xz"; do
    printf '  %-60s %10d bytes\n' "$(basename "$file")" "$(stat -c %s "$file")"
done
echo "  Depends: $depends"
