#!/usr/bin/env bash
# A user who installed only the package: the first time the plug-in's window opens (in the native
# build's host program, from the unpacked package's VST3) and the first time the package's Standalone
# opens, the 13 factory presets reach the user's preset folder and the manual the folder the File
# menu opens it from. A newer package's presets replace the ones the user left alone and never one
# the user changed. The package's own files are never written to.
#
#   linux-deb-first-open.sh <deb> <native build folder> <source folder> <scratch folder>
source "$(dirname "${BASH_SOURCE[0]}")/linux-common.sh"

[ $# -eq 4 ] || fail "usage: $0 <deb> <native build folder> <source folder> <scratch folder>"
deb=$(realpath "$1") native_build=$(realpath "$2") source_dir=$(realpath "$3")
set_architecture amd64
require_artefact "$deb"
host="$native_build/tools/plugin-host/vireldo-host"
[ -x "$host" ] || fail "missing $host (the native build makes it)"

# A virtual display of its own: the window needs one.
if [ -z "${VIRELDO_RELEASE_TEST_DISPLAY:-}" ]; then
    export VIRELDO_RELEASE_TEST_DISPLAY=1
    exec "$(dirname "${BASH_SOURCE[0]}")/../support/virtual-display.sh" bash "$0" "$@"
fi

fresh_scratch "$4"
root="$scratch/root"
unpack "$deb" "$root"
package_presets="$root/usr/share/vireldo-tz7351/presets/Factory"
package_manual="$root/usr/share/doc/vireldo-tz7351/VireldoTZ7351 Manual.pdf"
checksums() {
    (cd "$1" && find . -print0 | LC_ALL=C sort -z | xargs -0 stat -c '%n %s %Y %a' && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum)
}
checksums "$root" > "$scratch/package-before"

# expect_factory_content <home> <presets of the package>: every factory preset and the manual in
# the user's folders, each the package's file.
expect_factory_content() {
    local home=$1 presets=$2 count=0 preset
    local user_presets="$home/Documents/Orvane/Presets/VireldoTZ7351/Factory"
    while IFS= read -r preset; do
        cmp -s "$presets/$preset.tzpr" "$user_presets/$preset.tzpr" || fail "the factory preset '$preset' is not in $user_presets"
        count=$((count + 1))
    done < <(factory_preset_names "$source_dir")
    [ "$count" -eq 13 ] || fail "$count factory presets, not 13"
    cmp -s "$package_manual" "$home/Documents/Orvane/User Manuals/VireldoTZ7351 Manual.pdf" \
        || fail "the manual is not in $home/Documents/Orvane/User Manuals"
}

# open_hosted_window <data folder>: the packaged VST3's window opens once in the host program, the
# package's data folder in the system's place (XDG_DATA_DIRS).
open_hosted_window() {
    XDG_DATA_DIRS="$1" "$host" editor "$root/usr/lib/vst3/Vireldo TZ7351.vst3" --out "$scratch/window.png" --settle 200 \
        > "$scratch/editor.log" 2>&1 || { cat "$scratch/editor.log" >&2; fail "the host program could not open the window"; }
}

# The hosted plug-in.
fresh_home "$scratch/home-hosted"
open_hosted_window "$root/usr/share"
expect_factory_content "$HOME" "$package_presets"
echo "ok: the VST3's first window installed the 13 factory presets and the manual"

# A newer package whose presets all changed, opened after the user changed one preset: the user's
# stays, the other twelve follow the package.
newer="$scratch/newer-package"
mkdir -p "$newer/vireldo-tz7351/presets/Factory" "$newer/doc"
cp -R "$root/usr/share/doc/vireldo-tz7351" "$newer/doc/"
for preset in "$package_presets"/*.tzpr; do
    { cat "$preset"; echo "<!-- a newer version's -->"; } > "$newer/vireldo-tz7351/presets/Factory/$(basename "$preset")"
done
changed="$HOME/Documents/Orvane/Presets/VireldoTZ7351/Factory/Bass Chorus.tzpr"
cp "$package_presets/Vibrato.tzpr" "$changed"
cp "$changed" "$scratch/changed-by-user.tzpr"
open_hosted_window "$newer"
cmp -s "$changed" "$scratch/changed-by-user.tzpr" || fail "the newer package overwrote the preset the user changed"
for preset in "$newer/vireldo-tz7351/presets/Factory"/*.tzpr; do
    [ "$(basename "$preset")" = "Bass Chorus.tzpr" ] && continue
    cmp -s "$preset" "$HOME/Documents/Orvane/Presets/VireldoTZ7351/Factory/$(basename "$preset")" \
        || fail "the newer package's $(basename "$preset") did not replace the unchanged one"
done
echo "ok: a newer package's presets replaced the unchanged ones and kept the one the user changed"

# The package's Standalone, in a home of its own: its window installs the same, then it is closed.
fresh_home "$scratch/home-standalone"
XDG_DATA_DIRS="$root/usr/share" "$root/usr/bin/vireldo-tz7351" > "$scratch/standalone.log" 2>&1 &
standalone=$!
trap 'kill "$standalone" 2> /dev/null || true' EXIT
# The install's manifest is written once every file is in place.
for _ in $(seq 1 300); do
    [ -f "$HOME/.local/share/Orvane/VireldoTZ7351/installed-files.sha256" ] && break
    kill -0 "$standalone" 2> /dev/null || { cat "$scratch/standalone.log" >&2; fail "the Standalone ended before its window opened"; }
    sleep 0.2
done
kill "$standalone" 2> /dev/null || true
wait "$standalone" 2> /dev/null || true
trap - EXIT
expect_factory_content "$HOME" "$package_presets"
echo "ok: the packaged Standalone's first window installed the 13 factory presets and the manual"

checksums "$root" > "$scratch/package-after"
diff -u "$scratch/package-before" "$scratch/package-after" >&2 || fail "the package's files changed"
echo "ok: the package's own files are unchanged"
