#!/usr/bin/env bash
# The Windows release's binaries, in the zip and in the installer (unpacked with 7z, no Wine), carry
# no debug symbols; each names its symbol file (.gnu_debuglink, with the file's CRC-32), and the
# debug symbols' zip holds that file with the symbols, at the binary's path in the zip: unpacked
# over the zip, it puts each binary's symbols beside it, where a debugger finds them.
#
#   installer-stripped-binaries.sh <work folder> <setup.exe> <package zip> <debug symbols zip>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../windows/windows-common.sh"

[ $# -eq 4 ] || fail "usage: $0 <work> <setup.exe> <package zip> <debug symbols zip>"
work=$1 setup=$2 zip=$3 symbols_zip=$4
need_programs "$setup" "$zip" "$symbols_zip"
rm -rf "$work"
mkdir -p "$work/package" "$work/symbols"
unzip -q "$zip" -d "$work/package"
unzip -q "$symbols_zip" -d "$work/symbols"
7z x -o"$work/installer" "$setup" > "$work/7z.log" || { cat "$work/7z.log"; fail "7z could not unpack $setup"; }
package=$(find "$work/package" -mindepth 1 -maxdepth 1 -type d)
symbols=$(find "$work/symbols" -mindepth 1 -maxdepth 1 -type d)

# The CRC-32 of a file as 8 hex digits, least significant byte first (gzip's trailer holds it so, as
# the debug link does on x86).
crc32_of() {
    gzip -c < "$1" | tail -c 8 | head -c 4 | od -A n -t x1 | tr -d ' \n'
}

# check_stripped <binary> <its symbol file> <name to report>
check_stripped() {
    local binary=$1 debug_file=$2 what=$3 sections named
    sections=$(x86_64-w64-mingw32-objdump -h "$binary")
    ! grep -q ' \.debug_' <<< "$sections" || fail "$what still has debug sections"
    x86_64-w64-mingw32-objcopy --dump-section .gnu_debuglink="$work/link" "$binary" "$work/copy" 2> /dev/null \
        || fail "$what names no debug symbol file"
    named=$(tr '\0' '\n' < "$work/link" | head -n 1)
    [ "$named" = "$(basename "$debug_file")" ] || fail "$what names $named, not $(basename "$debug_file")"
    [ -f "$debug_file" ] || fail "no $(basename "$debug_file") for $what in $(basename "$symbols_zip")"
    sections=$(x86_64-w64-mingw32-objdump -h "$debug_file")
    grep -q ' \.debug_info' <<< "$sections" || fail "$debug_file holds no debug information"
    [ "$(tail -c 4 "$work/link" | od -A n -t x1 | tr -d ' \n')" = "$(crc32_of "$debug_file")" ] \
        || fail "$what's debug link does not match its symbol file's checksum"
    printf 'ok: %-72s %10d bytes, symbols %10d bytes\n' "$what" "$(stat -c %s "$binary")" "$(stat -c %s "$debug_file")"
}

binaries() {
    find "$1" -type f \( -iname '*.exe' -o -iname '*.dll' -o -iname '*.vst3' \) -print0 | LC_ALL=C sort -z
}

checked=0
while IFS= read -r -d '' binary; do
    relative=${binary#"$package/"}
    check_stripped "$binary" "$symbols/$relative.debug" "zip: $relative"
    checked=$((checked + 1))
done < <(binaries "$package")
[ "$checked" -ge 4 ] || fail "only $checked binaries in $(basename "$zip")"

# The installer's own parts (its plug-ins, the uninstaller) are NSIS's, not ours.
while IFS= read -r -d '' binary; do
    relative=${binary#"$work/installer/"}
    case "$relative" in '$PLUGINSDIR/'*|uninstall.exe) continue ;; esac
    debug_file=$(find "$symbols" -type f -name "$(basename "$binary").debug" | head -n 1)
    check_stripped "$binary" "${debug_file:-$symbols/$(basename "$binary").debug}" "installer: $relative"
    checked=$((checked + 1))
done < <(binaries "$work/installer")

echo "ok: $checked binaries stripped, their symbols in $(basename "$symbols_zip")"
