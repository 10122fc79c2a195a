#!/usr/bin/env bash
# Strips every program and plug-in binary below a folder in place, keeping their debug symbols apart:
#
#   strip-binaries.sh <folder> <debug folder>
#
# Each binary's symbols go to <debug folder>/<its path below folder>.debug (compressed), and the
# binary gets a link to that file by name (.gnu_debuglink), so gdb finds them when the .debug file
# lies beside the binary or in a .debug folder beside it. The tools are chosen per binary: Linux
# x86-64 and aarch64 ELF files, Windows x64 PE files. Debug symbols and the names of the build's
# internal functions are most of an unstripped binary's size and none of its function.
set -euo pipefail

[ $# -eq 2 ] || { echo "usage: $0 <folder> <debug folder>" >&2; exit 2; }
root=$(realpath "$1")
debug_root=$2
mkdir -p "$debug_root"
debug_root=$(realpath "$debug_root")

tools_prefix_for() {
    case "$(file -b "$1")" in
        "ELF 64-bit"*"x86-64"*)              echo "" ;;
        "ELF 64-bit"*"ARM aarch64"*)         echo "aarch64-linux-gnu-" ;;
        "PE32+ executable"*"x86-64"*)        echo "x86_64-w64-mingw32-" ;;
        *)                                   return 1 ;;
    esac
}

stripped=0
while IFS= read -r -d '' binary; do
    prefix=$(tools_prefix_for "$binary") || continue
    relative=${binary#"$root"/}
    debug_file="$debug_root/$relative.debug"
    mkdir -p "$(dirname "$debug_file")"

    # PE files cannot hold compressed sections (binutils' objcopy refuses them): theirs stay as they are.
    compress=(--compress-debug-sections=zlib)
    [ "$prefix" != "x86_64-w64-mingw32-" ] || compress=()
    "${prefix}objcopy" --only-keep-debug "${compress[@]}" "$binary" "$debug_file"
    case "$(file -b "$binary")" in
        # Libraries and plug-ins keep what their dynamic linking needs; programs need no symbols at all.
        *"shared object"*|*"(DLL)"*) "${prefix}strip" --strip-unneeded --remove-section=.comment --remove-section=.note "$binary" ;;
        *)                           "${prefix}strip" --strip-all --remove-section=.comment --remove-section=.note "$binary" ;;
    esac
    # objcopy looks for the debug file by the name it is given, from the current folder.
    (cd "$(dirname "$debug_file")" && "${prefix}objcopy" --add-gnu-debuglink="$(basename "$debug_file")" "$binary")
    stripped=$((stripped + 1))
done < <(find "$root" -type f -print0)

echo "stripped $stripped binaries below $root; debug symbols in $debug_root"
