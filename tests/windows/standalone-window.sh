#!/usr/bin/env bash
# The Windows Standalone under Wine on a virtual display: it finds its preset folder under the
# user's Documents, opens its window with the whole 325 x 454 panel, the panel matches the Linux
# window's picture (docs/images/window.png) everywhere but in the text, and the program exits
# cleanly when the window is closed.
#
# Text is drawn by the system's font renderer (GDI on a MinGW build, FreeType on Linux): the preset
# name's field is compared only for holding text, every other pixel of the panel must match the
# Linux picture within 4 % per channel (the panel, knobs, switches and printed legends are the
# product's own pictures, drawn by the framework's own renderer on both systems).
#
# The preset folder is cleared first, and only where it lies inside the build folder (Wine's own
# Documents, see cmake/wine-run.sh): never through a link to the user's own presets.
#
#   standalone-window.sh <build folder> <screenshot folder> <Linux window picture> <source folder>
#                        <wine-run.sh> <wine prefix> <Standalone .exe> <vireldo-presets.exe>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../window/window-common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/windows-common.sh"

[ $# -eq 8 ] || fail "usage: $0 <build> <shots> <linux window.png> <source> <wine-run.sh> <prefix> <standalone.exe> <presets.exe>"
run_on_virtual_display "$@"
build_dir=$1 shots=$2 linux_window=$3 source_dir=$4 wine_run=$5 wine_prefix=$6 standalone=$7 preset_writer=$8
need_programs "$linux_window" "$standalone" "$preset_writer"
mkdir -p "$shots"
rm -f "$shots"/windows-*.png

# The plug-in's folders as Windows gives them: the presets below the user's Documents.
find_preset_folder "$preset_writer"
case "$preset_folder" in
    [A-Z]:\\*\\Documents\\Orvane\\Presets\\VireldoTZ7351) echo "ok: preset folder $preset_folder" ;;
    *) fail "the preset folder is not below the user's Documents: '$preset_folder'" ;;
esac
inside_folder "$build_dir" "$unix_presets" \
    || fail "the preset folder is $unix_presets, outside the build folder: not the test's to clear"
rm -rf -- "$unix_presets"
mkdir -p "$unix_presets"
cp "$source_dir/tests/data/DefaultPreset.tzpr" "$unix_presets/Init.tzpr"

# Away from the window, so no control shows its hover look.
xdotool mousemove 1010 750
win "$standalone" > "$shots/windows-standalone.log" 2>&1 &
app_pid=$!
cleanup() {
    if kill -0 "$app_pid" 2> /dev/null; then
        kill "$app_pid" 2> /dev/null || true
    fi
}
trap cleanup EXIT

find_standalone_window "$shots/windows-standalone.log" 30

# The preset name's field (its text is the system's) and the rest of the panel.
text_field="67 3 192 26"
text_mask=$(mktemp --suffix=.png)
masked() {
    convert "$1" -fill black -draw "rectangle 67,3 258,28" "$2"
}

matched=""
for attempt in $(seq 1 25); do
    sleep 0.4
    import -window "$window" "$shots/windows-window.png"
    crop "$shots/windows-window.png" "$editor_x" "$editor_y" "$editor_width" "$editor_height" "$shots/windows-panel.png"
    masked "$shots/windows-panel.png" "$shots/windows-panel-masked.png"
    masked "$linux_window" "$text_mask"
    outside_text=$(differing_pixels "$shots/windows-panel-masked.png" "$text_mask")
    # shellcheck disable=SC2086 # the field's rectangle is four words
    in_text=$(area_difference "$shots/windows-panel.png" "$source_dir/resources/artwork/background.png" $text_field)
    if [ "$outside_text" -eq 0 ] && [ "$in_text" -gt 20 ]; then
        matched=yes
        break
    fi
done
rm -f "$text_mask"
[ -n "$matched" ] || fail "the panel differs from the Linux window in $outside_text pixels outside the text, \
$in_text pixels of text drawn (see $shots/windows-panel.png)"
echo "ok: the panel matches the Linux window outside the text; the preset field shows text ($in_text pixels)"

kill -0 "$app_pid" 2> /dev/null || fail "the Standalone died (see $shots/windows-standalone.log)"

# Closed as a user closes a window: Alt+F4 (Windows' close command, sent by Wine to the program).
xdotool windowactivate --sync "$window" 2> /dev/null || xdotool windowfocus "$window" 2> /dev/null || true
xdotool key --window "$window" alt+F4
expect_clean_exit "Alt+F4" 15 "$shots/windows-standalone.log" "$shots/windows-not-closed.png"
echo "ok: closed cleanly; screenshots in $shots"
