#!/usr/bin/env bash
# A user's path through the built Standalone's window on a virtual display: the window opens with
# the whole 325 x 454 panel, the footswitch, a model name, a knob, the FILE menu and the logo all
# react to real mouse clicks, and the program keeps running and exits cleanly when closed.
#
#   standalone-window.sh <standalone program> <preset writer> <source folder> <screenshot folder>
#
# The preset writer (vireldo-presets) fills the preset folder with the factory presets. The
# screenshots stay in the screenshot folder; editor-start.png (the window's panel as it opens) is
# what the hosted-editor test compares the plug-in formats against, and window.png, about-box.png
# and save-browser.png are the README's pictures (docs/images/) as a user sees the window.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/window-common.sh"

[ $# -eq 4 ] || fail "usage: $0 <standalone program> <preset writer> <source folder> <screenshot folder>"
run_on_virtual_display "$@"

standalone=$1
preset_writer=$2
source_dir=$3
shots=$4
[ -x "$standalone" ] || fail "no Standalone program at $standalone"
mkdir -p "$shots"
rm -f "$shots"/standalone-*.png "$shots"/editor-*.png "$shots"/window.png "$shots"/about-box.png "$shots"/save-browser.png

make_scratch_home "$source_dir" "$preset_writer"
app_pid=""
trap clean_up_standalone EXIT

# Keep the pointer away from the window so no control shows its hover look in the first shot.
xdotool mousemove 1010 750

start_with_user_home "$standalone" > "$shots/standalone.log" 2>&1

find_standalone_window "$shots/standalone.log"

background="$source_dir/resources/artwork/background.png"
step=0

# shot <name>: the whole window, and the panel cut out of it (editor-<name>.png).
shot() {
    local name
    name=$(printf 'standalone-%02d-%s' "$step" "$1")
    import -window "$window" "$shots/$name.png"
    crop "$shots/$name.png" "$editor_x" "$editor_y" "$editor_width" "$editor_height" "$shots/editor-$1.png"
    [ "$(image_size "$shots/editor-$1.png")" = "${editor_width}x${editor_height}" ] || fail "$name is not ${editor_width}x${editor_height}"
}

# differs <before> <after> <x> <y> <width> <height>: the area looks different in the two shots.
differs() {
    [ "$(area_difference "$shots/editor-$1.png" "$shots/editor-$2.png" "$3" "$4" "$5" "$6")" -gt 20 ]
}

# like_panel <shot> <x> <y> <width> <height>: the area shows the panel picture unchanged.
like_panel() {
    [ "$(area_difference "$shots/editor-$1.png" "$background" "$2" "$3" "$4" "$5")" -eq 0 ]
}

shot_file() {
    echo "$shots/editor-$1.png"
}

# click <x> <y>: a left click at a point of the panel.
click() {
    xdotool mousemove --window "$window" $((editor_x + $1)) $((editor_y + $2)) click 1
}

# The panel sits exactly where it was measured: the printed maker's name, the legends under the
# knobs and the panel above the logo match the panel picture pixel for pixel.
opened() {
    like_panel start 70 60 180 35 && like_panel start 75 297 180 20 && like_panel start 60 330 150 40 \
        && differs start start-panel 67 3 192 26
}
cp "$background" "$shots/editor-start-panel.png"
expect start "the whole panel at 325 x 454, the preset name in its field" opened
cp "$shots/editor-start.png" "$shots/window.png"

click 267 403                       # the footswitch: the effect goes off, its lamp goes dark
footswitch_off() {
    differs start footswitch-off 222 354 90 99 && differs start footswitch-off 67 3 192 26
}
expect footswitch-off "footswitch, and the preset name marked modified" footswitch_off

click 187 177                       # the printed name of the third model
expect type-3 "lever follows the model shortcut" differs footswitch-off type-3 106 137 48 80

# A knob drag: press on the depth knob, move up, release.
xdotool mousemove --window "$window" $((editor_x + 104)) $((editor_y + 261)) mousedown 1
for i in 1 2 3 4 5 6; do
    xdotool mousemove --window "$window" $((editor_x + 104)) $((editor_y + 261 - 6 * i))
    sleep 0.05
done
xdotool mouseup 1
xdotool mousemove 1010 750
expect depth-turned "depth knob turned" differs type-3 depth-turned 68 225 73 72

# open_file_menu: clicks the FILE button; its menu opens in a window of its own (X, Y: its corner).
open_file_menu() {
    click 35 16
    wait_for_menu "the FILE button"
    sleep 0.3
    eval "$(xdotool getwindowgeometry --shell "$menu")"
}

# choose_menu_item <offset>: clicks the menu item whose middle is <offset> pixels below the menu's
# top. Items are 22 pixels high below a 2-pixel border; separators are 10 pixels high.
choose_menu_item() {
    xdotool mousemove $((X + 30)) $((Y + $1))
    sleep 0.3
    xdotool click 1
}

# "Save Preset As..." opens the save dialog over the whole panel, in the preset folder with the
# factory presets and the user's own folder; every caption in it is light on its dark panel, the
# file name caption too. A name typed into the file name box; CANCEL (bottom right) closes it.
open_file_menu
choose_menu_item $((2 + 22 + 11))
expect save-as "save dialog" differs depth-turned save-as 0 0 325 454
[ "$(brightest_pixel "$shots/editor-save-as.png" 16 308 32 22)" -gt 150 ] \
    || fail "the save dialog's file name caption is not light (see $shots/editor-save-as.png)"
click 170 318
xdotool type --delay 40 "Warm Lead"
xdotool mousemove 1010 750
expect save-as-named "name typed into the save dialog" differs save-as save-as-named 52 308 240 20
cp "$shots/editor-save-as-named.png" "$shots/save-browser.png"
click 245 411
expect save-as-closed "save dialog closed" like_panel save-as-closed 70 60 180 35

# The third item is "User Manual", which this fresh home does not have: the window shows the error
# message.
open_file_menu
import -window root "$shots/standalone-screen-file-menu.png"
choose_menu_item $((2 + 22 + 22 + 10 + 11))
expect manual-missing "manual-missing message" differs depth-turned manual-missing 32 136 260 182

click 163 332                       # its OK button
expect message-closed "message closed" like_panel message-closed 70 60 180 35

click 70 412                        # the product logo opens the about box
expect about "about box" differs message-closed about 0 100 325 200
cp "$shots/editor-about.png" "$shots/about-box.png"
click 160 300                       # a click anywhere closes it
expect about-closed "about box closed" like_panel about-closed 70 60 180 35

kill -0 "$app_pid" 2> /dev/null || fail "the Standalone died during the clicks (see $shots/standalone.log)"

# Close the window with its close button (the rightmost button of the framework's title bar).
xdotool mousemove --window "$window" $((window_width - border - 12)) $((border + 10)) click 1

expect_clean_exit "closing its window" 10 "$shots/standalone.log" "$shots/standalone-screen-not-closed.png"
echo "ok: closed cleanly; screenshots in $shots"
