#!/usr/bin/env bash
# The Windows user's folders (Documents, Desktop, Downloads, Music, Pictures, Videos, ...) are real
# folders of the Wine prefix, inside the build folder. A new prefix links them to the same folders
# of $HOME, and the Windows plug-in's preset folder below Documents is then the Linux plug-in's:
# whatever a test wrote or cleared there would be the user's own presets.
#
#   wine-user-folders.sh <build folder> <wine-run.sh> <wine prefix> <vireldo-presets.exe>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/windows-common.sh"

[ $# -eq 4 ] || fail "usage: $0 <build folder> <wine-run.sh> <prefix> <presets.exe>"
build_dir=$1 wine_run=$2 wine_prefix=$3 preset_writer=$4
need_programs "$preset_writer"

# As a Windows program sees it: the preset folder it is given (Wine's prefix is made and set up
# by this first run if it is not yet).
find_preset_folder "$preset_writer"
inside_folder "$build_dir" "$unix_presets" \
    || fail "the preset folder $preset_folder is $unix_presets, outside the build folder"
echo "ok: the preset folder $preset_folder lies inside the build folder"

# In the prefix: each user's folders, none a link out of it.
users="$wine_prefix/drive_c/users"
documents="$users/$(id -un)/Documents"
[ -d "$documents" ] && [ ! -L "$documents" ] || fail "$documents is not a folder of its own ($(ls -ld "$documents" 2>&1))"
checked=0
for folder in "$users"/*/*; do
    [ -d "$folder" ] || continue
    [ ! -L "$folder" ] && inside_folder "$build_dir" "$folder" \
        || fail "$folder is a link to $(realpath -m -- "$folder"), not a folder inside the build folder"
    checked=$((checked + 1))
done
echo "ok: the $checked folders of the Wine users are folders of their own in the build folder"
