#!/usr/bin/env bash
# The installed layout of a Debian package: exactly the files hosts, the menu, man and the plug-in's
# first-open install look for, with their modes and owner root; the binaries stripped, built for the
# package's processor, and their symbols in the debug archive beside the package (same build IDs);
# the control fields; the menu entry valid.
#
#   linux-deb-layout.sh <deb> <amd64|arm64> <source folder> <scratch folder>
source "$(dirname "${BASH_SOURCE[0]}")/linux-common.sh"

[ $# -eq 4 ] || fail "usage: $0 <deb> <amd64|arm64> <source folder> <scratch folder>"
deb=$1 source_dir=$3
set_architecture "$2"
require_artefact "$deb"
fresh_scratch "$4"
version=$(source "$source_dir/scripts/common.sh" && product_version)

failed=0
problem() {
    echo "FAIL: $*" >&2
    failed=1
}

# The control fields a user's apt and the archive tools read.
for field in "Package vireldo-tz7351" "Version $version" "Architecture $arch" "Section sound" "Priority optional"; do
    read -r name value <<< "$field"
    actual=$(dpkg-deb -f "$deb" "$name")
    [ "$actual" = "$value" ] || problem "control field $name is '$actual', not '$value'"
done

# Every file with its mode and owner: programs executable, everything else (plug-ins too) plain data.
{
    echo "-rwxr-xr-x root/root usr/bin/tz7351-render"
    echo "-rwxr-xr-x root/root usr/bin/vireldo-tz7351"
    for file in dsp.ttl "libVireldo TZ7351.so" manifest.ttl presets.ttl ui.ttl; do
        echo "-rw-r--r-- root/root usr/lib/lv2/Vireldo TZ7351.lv2/$file"
    done
    echo "-rw-r--r-- root/root usr/lib/vst3/Vireldo TZ7351.vst3/Contents/$vst3_folder/Vireldo TZ7351.so"
    [ "$arch" = amd64 ] && echo "-rw-r--r-- root/root usr/lib/vst/libVireldo TZ7351.so"
    echo "-rw-r--r-- root/root usr/share/applications/vireldo-tz7351.desktop"
    echo "-rw-r--r-- root/root usr/share/doc-base/vireldo-tz7351-manual"
    for file in "VireldoTZ7351 Manual.pdf" changelog.gz copyright; do
        echo "-rw-r--r-- root/root usr/share/doc/vireldo-tz7351/$file"
    done
    for size in 48 128 256; do
        echo "-rw-r--r-- root/root usr/share/icons/hicolor/${size}x$size/apps/vireldo-tz7351.png"
    done
    echo "-rw-r--r-- root/root usr/share/man/man1/tz7351-render.1.gz"
    echo "-rw-r--r-- root/root usr/share/man/man1/vireldo-tz7351.1.gz"
    factory_preset_names "$source_dir" | while IFS= read -r preset; do
        echo "-rw-r--r-- root/root usr/share/vireldo-tz7351/presets/Factory/$preset.tzpr"
    done
} | LC_ALL=C sort -k3 > "$scratch/expected-files"

# dpkg-deb -c: mode, owner, size, date, time, ./path (which may hold spaces).
dpkg-deb -c "$deb" | sed -E 's|^(\S+) (\S+) +[0-9]+ \S+ \S+ \./(.*)$|\1 \2 \3|' > "$scratch/contents"
grep -v '^d' "$scratch/contents" | LC_ALL=C sort -k3 > "$scratch/actual-files"
if ! diff -u "$scratch/expected-files" "$scratch/actual-files" > "$scratch/files.diff"; then
    cat "$scratch/files.diff" >&2
    problem "the package's files differ from the layout (- expected, + in the package)"
fi
if grep '^d' "$scratch/contents" | grep -v '^drwxr-xr-x root/root ' > "$scratch/odd-folders"; then
    cat "$scratch/odd-folders" >&2
    problem "folders must be drwxr-xr-x root/root"
fi
if grep -v ' usr/' "$scratch/contents" | grep -vx 'drwxr-xr-x root/root ' > "$scratch/outside-usr"; then
    cat "$scratch/outside-usr" >&2
    problem "files outside /usr"
fi

# The binaries: built for this processor, stripped, each with a link to its symbols, which lie in the
# debug archive at the same path with the same build ID.
root="$scratch/root"
unpack "$deb" "$root"
debug_archive="$(dirname "$deb")/VireldoTZ7351-$version-linux-$processor-debug-symbols.tar.xz"
[ -f "$debug_archive" ] || fail "no debug symbols beside the package: $debug_archive"
mkdir -p "$scratch/debug"
tar -C "$scratch/debug" -xf "$debug_archive"
debug_root="$scratch/debug/VireldoTZ7351-$version-linux-$processor-debug-symbols"

build_id() {
    readelf -n "$1" 2> /dev/null | sed -n 's/^ *Build ID: *//p'
}

binaries=0
while IFS= read -r -d '' binary; do
    relative=${binary#"$root"/}
    binaries=$((binaries + 1))
    description=$(file -b "$binary")
    [[ $description == *"$machine_type"* ]] || problem "$relative is not a $machine_type binary: $description"
    [[ $description == *", stripped"* ]] || problem "$relative is not stripped: $description"
    [[ $(readelf -S "$binary") == *.gnu_debuglink* ]] || problem "$relative has no link to its debug symbols"
    symbols="$debug_root/$relative.debug"
    if [ ! -f "$symbols" ]; then
        problem "no debug symbols for $relative in $(basename "$debug_archive")"
    elif [ "$(build_id "$binary")" != "$(build_id "$symbols")" ] || [ -z "$(build_id "$binary")" ]; then
        problem "the debug symbols of $relative are another build's (build IDs differ)"
    fi
done < <(elf_files "$root")
expected_binaries=$([ "$arch" = amd64 ] && echo 5 || echo 4)
[ "$binaries" -eq "$expected_binaries" ] || problem "$binaries binaries in the package, not $expected_binaries"

desktop-file-validate "$root/usr/share/applications/vireldo-tz7351.desktop" || problem "the menu entry is not valid"
grep -qx 'Exec=vireldo-tz7351' "$root/usr/share/applications/vireldo-tz7351.desktop" || problem "the menu entry does not start vireldo-tz7351"

[ "$failed" -eq 0 ] || exit 1
echo "ok: $(basename "$deb"): $(wc -l < "$scratch/actual-files") files as laid out, $binaries stripped binaries with their symbols"
