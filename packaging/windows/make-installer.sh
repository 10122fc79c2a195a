#!/usr/bin/env bash
# Builds the Windows installer with makensis from a Windows package folder (the zip's content, as
# scripts/build-windows.sh leaves it, stripped or not) and vireldo-presets.exe:
#
#   make-installer.sh <package folder> <vireldo-presets.exe> <version> <setup.exe>
#
# The package's file trees (the VST3 bundle, the factory presets) become install and remove macros,
# one line per file in a fixed order, so that the uninstaller removes exactly what was installed and
# the same package always gives the same installer.
set -euo pipefail

[ $# -eq 4 ] || { echo "usage: $0 <package folder> <vireldo-presets.exe> <version> <setup.exe>" >&2; exit 2; }
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo_root=$(cd "$here/../.." && pwd)
package=$(realpath "$1")
presets_tool=$(realpath "$2")
version=$3
setup=$(realpath -m "$4")

generated=$(mktemp -d)
trap 'rm -rf "$generated"' EXIT

# Names go into quoted NSIS strings as they are: one that NSIS would read otherwise ($ variables,
# quotes) is refused rather than escaped; the product's own files have none.
check_names() {
    local name
    for name in "$@"; do
        case "$name" in
            *'"'*|*'$'*|*'`'*|*$'\n'*) echo "make-installer.sh: unsupported character in \"$name\"" >&2; exit 1 ;;
        esac
    done
}

# Windows' form of a path below a macro's ROOT: "" for ROOT itself, else "\a\b".
below() {
    [ -z "$1" ] || printf '\\%s' "${1//\//\\}"
}

# tree_macros <name> <folder>: InstallTree_<name> ROOT writes the folder's tree as ROOT;
# RemoveTree_<name> ROOT deletes those files, then the folders, deepest first, if left empty.
tree_macros() {
    local name=$1 folder=$2 directory file
    local directories=() files=()
    while IFS= read -r -d '' directory; do directories+=("$directory"); done \
        < <(cd "$folder" && find . -type d -printf '%P\0' | LC_ALL=C sort -z)
    while IFS= read -r -d '' file; do files+=("$file"); done \
        < <(cd "$folder" && find . -type f -printf '%P\0' | LC_ALL=C sort -z)
    [ ${#files[@]} -gt 0 ] || { echo "make-installer.sh: no files in $folder" >&2; exit 1; }
    check_names "$folder" "${directories[@]}" "${files[@]}"

    echo "!macro InstallTree_$name ROOT"
    for directory in "${directories[@]}"; do
        echo "    CreateDirectory \"\${ROOT}$(below "$directory")\""
    done
    local current=none
    for file in "${files[@]}"; do
        directory=$(dirname "$file")
        [ "$directory" != . ] || directory=""
        if [ "$directory" != "$current" ]; then
            echo "    SetOutPath \"\${ROOT}$(below "$directory")\""
            current=$directory
        fi
        echo "    File \"$folder/$file\""
    done
    echo "!macroend"
    echo "!macro RemoveTree_$name ROOT"
    for file in "${files[@]}"; do
        echo "    Delete \"\${ROOT}$(below "$file")\""
    done
    for ((i = ${#directories[@]} - 1; i >= 0; i--)); do
        echo "    RMDir \"\${ROOT}$(below "${directories[i]}")\""
    done
    echo "!macroend"
}

vst3_bundle=$(find "$package" -maxdepth 1 -type d -name '*.vst3' | head -n 1)
manual=$(find "$package" -maxdepth 1 -type f -name '*.pdf' | head -n 1)
[ -d "$vst3_bundle" ] && [ -f "$manual" ] && [ -d "$package/Presets" ] \
    || { echo "make-installer.sh: $package lacks the VST3 bundle, the manual or Presets" >&2; exit 1; }

check_names "$package" "$presets_tool" "$manual"

cmake -DOUTPUT="$generated/identity.nsh" -P "$here/identity.cmake"
{
    echo "; Written by make-installer.sh from $(basename "$package")."
    echo "!define MANUAL \"$(basename "$manual")\""
    tree_macros vst3 "$vst3_bundle"
    tree_macros presets "$package/Presets"
} > "$generated/payload.nsh"

mkdir -p "$(dirname "$setup")"
makensis -V2 -WX -NOCD \
    -DVERSION="$version" -DPACKAGE="$package" -DPRESETS_TOOL="$presets_tool" -DGENERATED="$generated" \
    -DLICENSE_FILE="$repo_root/LICENSE" -DOUTFILE="$setup" "$here/installer.nsi"
