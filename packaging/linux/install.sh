#!/usr/bin/env bash
# Installs Vireldo TZ7351 from this folder, for you or for every user, and removes it again.
#
#   ./install.sh                          for you: the plug-ins into ~/.vst3, ~/.lv2 and ~/.vst, the
#                                         programs into ~/.local/bin, the presets, the manual, the
#                                         menu entry, its icon and the manual pages below ~/.local/share
#   ./install.sh --system                 for every user, below /usr/local (as root)
#   ./install.sh --system --prefix DIR    for every user, below DIR
#   ./install.sh --uninstall [--system [--prefix DIR]]
#
# An install writes the list of every file and folder it made to <share>/vireldo-tz7351/installed-files
# and leaves a copy of this script beside it; --uninstall removes exactly those, and a folder only
# once it is empty. Installing again first removes what the earlier install listed, so an update
# leaves nothing of the older version behind. Your own presets, and the copies of the factory
# presets and the manual the plug-in makes in your Documents folder when its window first opens,
# are yours: neither the install nor the uninstall touches them.
set -euo pipefail

package=vireldo-tz7351
version=@VERSION@
processor=@PROCESSOR@
program=$(basename "$0")

usage() {
    cat <<EOF
Vireldo TZ7351 $version for Linux $processor

usage: $program [--system [--prefix DIR]] [--uninstall]

  (no option)      install for you: ~/.vst3, ~/.lv2, ~/.vst, ~/.local/bin, ~/.local/share
  --system         install for every user, below /usr/local (run it as root)
  --prefix DIR     with --system: below DIR instead of /usr/local
  --uninstall      remove what the install put there (with --system [--prefix DIR]: the
                   system's install)
  --other-processor  install even though this machine is not $processor (e.g. into a
                   board's file system with --prefix)
  -h, --help       this text
EOF
}

fail() {
    echo "$program: $*" >&2
    exit 1
}

usage_error() {
    echo "$program: $*" >&2
    echo "Try '$program --help'." >&2
    exit 2
}

system=0 uninstall=0 other_processor=0 prefix="" prefix_given=0
while [ $# -gt 0 ]; do
    case $1 in
        --system)          system=1 ;;
        --uninstall)       uninstall=1 ;;
        --other-processor) other_processor=1 ;;
        --prefix)          [ $# -ge 2 ] || usage_error "--prefix needs a folder"
                           prefix=$2 prefix_given=1
                           shift ;;
        --prefix=*)        prefix=${1#--prefix=} prefix_given=1 ;;
        -h|--help)         usage
                           exit 0 ;;
        *)                 usage_error "unknown option: $1" ;;
    esac
    shift
done

if [ "$prefix_given" -eq 1 ]; then
    [ "$system" -eq 1 ] || usage_error "--prefix goes with --system"
    [[ $prefix == /* ]] || usage_error "--prefix needs an absolute folder, not '$prefix'"
    while [[ $prefix == */ && $prefix != / ]]; do prefix=${prefix%/}; done
fi

# Where each part of this folder goes. For you, the folders every Linux host scans in a home and
# the XDG data folder, where the plug-in looks for its presets and manual first.
if [ "$system" -eq 1 ]; then
    prefix=${prefix:-/usr/local}
    [ "$prefix" = / ] && prefix=""
    vst3_folder=$prefix/lib/vst3 lv2_folder=$prefix/lib/lv2 vst_folder=$prefix/lib/vst
    bin_folder=$prefix/bin data_folder=$prefix/share
    # Everyone reads a system install.
    umask 022
else
    [[ ${HOME:-} == /* ]] || fail "HOME is not set to a folder"
    home=${HOME%/}
    vst3_folder=$home/.vst3 lv2_folder=$home/.lv2 vst_folder=$home/.vst
    bin_folder=$home/.local/bin data_folder=$home/.local/share
    # A relative XDG_DATA_HOME is invalid: the plug-in ignores it too.
    [[ ${XDG_DATA_HOME:-} == /* ]] && data_folder=${XDG_DATA_HOME%/}
fi
own_folder=$data_folder/$package
record=$own_folder/installed-files

# The list holds one entry per file ("f<path>") or folder the install made ("d<path>", parents
# before what they hold), each ended by a NUL byte: any name survives the round trip.
remove_recorded() {
    local entry folders=()
    while IFS= read -r -d '' entry; do
        case $entry in
            f*) rm -f -- "${entry#f}" ;;
            d*) folders+=("${entry#d}") ;;
        esac
    done < "$record"

    local i
    for ((i = ${#folders[@]} - 1; i >= 0; i--)); do
        rmdir -- "${folders[i]}" 2> /dev/null || true
    done
}

if [ "$uninstall" -eq 1 ]; then
    [ -f "$record" ] || fail "no installation found (no list at $record)"
    remove_recorded
    echo "Vireldo TZ7351 removed (the list was $record)."
    exit 0
fi

source_folder=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
[ -d "$source_folder/bin" ] && [ -d "$source_folder/lib" ] && [ -d "$source_folder/share" ] \
    || fail "run the install.sh of the unpacked VireldoTZ7351-$version-linux-$processor folder"
machine=$(uname -m)
if [ "$machine" != "$processor" ] && [ "$other_processor" -eq 0 ]; then
    fail "this is the $processor build and this machine is $machine: take the $machine archive (or see --other-processor)"
fi

# The place of a file of this folder (its path below the folder), or nothing for this folder's own files.
destination_of() {
    case $1 in
        lib/vst3/*) printf '%s' "$vst3_folder/${1#lib/vst3/}" ;;
        lib/lv2/*)  printf '%s' "$lv2_folder/${1#lib/lv2/}" ;;
        lib/vst/*)  printf '%s' "$vst_folder/${1#lib/vst/}" ;;
        bin/*)      printf '%s' "$bin_folder/${1#bin/}" ;;
        share/*)    printf '%s' "$data_folder/${1#share/}" ;;
        *)          return 1 ;;
    esac
}

# A system folder that cannot be written says so before anything is changed.
writable_ancestor() {
    local folder=$1
    while [ ! -e "$folder" ]; do folder=$(dirname "$folder"); done
    [ -d "$folder" ] && [ -w "$folder" ]
}
for folder in "$vst3_folder" "$lv2_folder" "$bin_folder" "$data_folder"; do
    [[ $folder != *$'\n'* ]] || fail "cannot install into a folder whose name holds a line break: $folder"
    writable_ancestor "$folder" \
        || fail "cannot write to $folder$([ "$system" -eq 1 ] && echo ": run it as root, e.g. sudo ./$program --system")"
done

# An update: what the earlier install put there goes first.
if [ -f "$record" ]; then
    echo "Replacing the installed Vireldo TZ7351 (list: $record)"
    remove_recorded
fi

entries=()
make_folder() {
    [ -d "$1" ] && return 0
    make_folder "$(dirname "$1")"
    mkdir -- "$1"
    entries+=("d$1")
}

# Exec= of a desktop entry: the program's absolute path, quoted as the format requires when it holds
# a space or another reserved character, then with the format's string escape (backslashes doubled).
desktop_exec() {
    local path=$1 reserved='[][:space:]"'"'"'\\><~|&;$*?#()`]'
    if [[ $path =~ $reserved ]]; then
        path=${path//\\/\\\\} path=${path//\"/\\\"} path=${path//\`/\\\`} path=${path//\$/\\\$}
        path="\"$path\""
    fi
    path=${path//%/%%}
    printf '%s' "${path//\\/\\\\}"
}

# Files are written beside their place and renamed into it: a host that has the plug-in loaded
# keeps its old file intact.
install_file() {
    local from=$1 to=$2 temporary
    make_folder "$(dirname "$to")"
    temporary=$(dirname "$to")/.$(basename "$to").installing
    if [[ $to == */share/applications/$package.desktop ]]; then
        local line
        while IFS= read -r line || [ -n "$line" ]; do
            [[ $line == Exec=* ]] && line="Exec=$(desktop_exec "$bin_folder/$package")"
            printf '%s\n' "$line"
        done < "$from" > "$temporary"
        chmod 644 "$temporary"
    else
        cp -P -- "$from" "$temporary"
    fi
    mv -f -- "$temporary" "$to"
    entries+=("f$to")
}

# A bundle of the same name from another install (scripts/run-demo.sh) is replaced whole: a host
# must not find old files in it.
for bundle in "$source_folder"/lib/*/*.lv2 "$source_folder"/lib/*/*.vst3; do
    [ -d "$bundle" ] || continue
    target=$(destination_of "${bundle#"$source_folder"/}")
    [ -e "$target" ] && rm -rf -- "$target"
done

while IFS= read -r -d '' file; do
    relative=${file#"$source_folder"/}
    target=$(destination_of "$relative") || continue
    install_file "$file" "$target"
done < <(find "$source_folder" -mindepth 1 \( -type f -o -type l \) -print0 | LC_ALL=C sort -z)

# This script stays beside the list, so the install can be removed once this folder is gone.
install_file "$source_folder/$(basename "${BASH_SOURCE[0]}")" "$own_folder/install.sh"
entries+=("f$record")
printf '%s\0' "${entries[@]}" > "$record.new"
mv -f -- "$record.new" "$record"

echo "Vireldo TZ7351 $version installed:"
echo "  VST3        $vst3_folder/Vireldo TZ7351.vst3"
echo "  LV2         $lv2_folder/Vireldo TZ7351.lv2"
[ -d "$source_folder/lib/vst" ] && echo "  VST2        $vst_folder/libVireldo TZ7351.so"
echo "  programs    $bin_folder/vireldo-tz7351 (Standalone), $bin_folder/tz7351-render"
echo "  presets     $own_folder/presets (copied into Documents when the plug-in's window first opens)"
echo "  manual      $data_folder/doc/$package/VireldoTZ7351 Manual.pdf"
echo "To remove it: \"$own_folder/install.sh\" --uninstall$([ "$system" -eq 1 ] && printf ' --system --prefix "%s"' "${prefix:-/}")"

if [ "$system" -eq 0 ] && [[ ":${PATH:-}:" != *":$bin_folder:"* ]]; then
    echo "Note: $bin_folder is not on your PATH; add it to run tz7351-render and vireldo-tz7351 by name."
fi
# Libraries this system lacks (another distribution may name or version them differently).
if [ "$machine" = "$processor" ] && command -v ldd > /dev/null; then
    missing=$(for binary in "$bin_folder/tz7351-render" "$bin_folder/vireldo-tz7351"; do ldd "$binary" 2> /dev/null; done \
              | sed -n 's/^[[:space:]]*\([^ ]*\) => not found$/\1/p' | sort -u)
    [ -z "$missing" ] || echo "Warning: this system lacks these libraries, install them from your distribution:" $missing
fi
