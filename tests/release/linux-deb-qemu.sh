#!/usr/bin/env bash
# The arm64 package's binaries under qemu-user, with the aarch64 build's sysroot as the board's
# system: every binary finds every library it links there, and the package's tz7351-render renders
# the demo clip through each model bit for bit as the native build's renderer does (the test of the
# aarch64 build, run on the packaged, stripped renderer).
#
#   linux-deb-qemu.sh <arm64 deb> <aarch64 build folder> <sysroot> <native build folder> <source folder> <scratch folder>
source "$(dirname "${BASH_SOURCE[0]}")/linux-common.sh"

[ $# -eq 6 ] || fail "usage: $0 <arm64 deb> <aarch64 build folder> <sysroot> <native build folder> <source folder> <scratch folder>"
deb=$1 arm64_build=$2 sysroot=$3 native_build=$4 source_dir=$5
set_architecture arm64
require_artefact "$deb"
[ -e "$sysroot/lib/ld-linux-aarch64.so.1" ] \
    || skip "no arm64 sysroot at '$sysroot' (VIRELDO_ARM64_SYSROOT; scripts/build-arm64.sh makes it)"
arm64_clip_maker="$arm64_build/tools/demo/vireldo-demo-clip"
[ -x "$arm64_clip_maker" ] || skip "no aarch64 build at '$arm64_build' (its vireldo-demo-clip is missing)"
qemu=$(command -v qemu-aarch64-static) || fail "qemu-aarch64-static is missing (scripts/build-arm64.sh installs qemu-user-static)"
sysroot=$(realpath "$sysroot")
fresh_scratch "$6"
root="$scratch/root"
unpack "$deb" "$root"

# Only the sysroot's loader and libraries (a second glibc mixed in hangs threaded programs).
emulator=("$qemu" -L "$sysroot")
failed=0
while IFS= read -r -d '' binary; do
    relative=${binary#"$root"/}
    if ! listing=$("${emulator[@]}" "$sysroot/lib/ld-linux-aarch64.so.1" --list "$binary" 2>&1) || [[ $listing == *"not found"* ]]; then
        echo "FAIL: $relative does not load on the sysroot:" >&2
        echo "$listing" >&2
        failed=1
    else
        echo "loads: $relative ($(grep -c '=>' <<< "$listing") libraries)"
    fi
done < <(elf_files "$root")
[ "$failed" -eq 0 ] || exit 1

version=$("${emulator[@]}" "$root/usr/bin/tz7351-render" --version)
[ "$version" = "tz7351-render $(dpkg-deb -f "$deb" Version)" ] || fail "the packaged renderer says '$version'"

bash "$source_dir/tests/tools/render-matches-reference.sh" "$scratch/renders" \
    "$native_build/tools/demo/vireldo-demo-clip" "$native_build/tools/render/tz7351-render" \
    "$arm64_clip_maker" "$root/usr/bin/tz7351-render" "${emulator[@]}"
echo "ok: the arm64 package's binaries load under qemu and its renderer matches the x86-64 one bit for bit"
