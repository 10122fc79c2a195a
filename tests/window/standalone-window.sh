#!/usr/bin/env bash
# A user's path through the built Standalone's window on a virtual display: the window opens with
# the whole 325 x 454 panel, the footswitch, a model name, a knob, the FILE menu and the logo all
# react to real mouse clicks, and the program keeps running and exits cleanly when closed.
#
#   standalone-window.sh <standalone program> <source folder> <screenshot folder>
#
# The screenshots stay in the screenshot folder; editor-start.png (the window's panel as it opens)
# is what the hosted-editor test compares the plug-in formats against.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/window-common.sh"

[ $# -eq 3 ] || fail "usage: $0 <standalone program> <source folder> <screenshot folder>"
run_on_virtual_display "$@"

standalone=$1
source_dir=$2
shots=$3
[ -x "$standalone" ] || fail "no Standalone program at $standalone"
mkdir -p "$shots"
rm -f "$shots"/standalone-*.png "$shots"/editor-*.png

make_scratch_home "$source_dir"
app_pid=""
cleanup() {
    if [ -n "$app_pid" ] && kill -0 "$app_pid" 2> /dev/null; then
        kill "$app_pid" 2> /dev/null || true
    fi
    rm -rf "$scratch_home"
}
trap cleanup EXIT

# Keep the pointer away from the window so no control shows its hover look in the first shot.
xdotool mousemove 1010 750

"$standalone" > "$shots/standalone.log" 2>&1 &
app_pid=$!

window=""
for _ in $(seq 1 100); do
    window=$(xdotool search --onlyvisible --name "^Vireldo TZ7351\$" 2> /dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    kill -0 "$app_pid" 2> /dev/null || fail "the Standalone ended before its window opened (see $shots/standalone.log)"
    sleep 0.2
done
[ -n "$window" ] || fail "no Standalone window within 20 seconds"
sleep 1.5

eval "$(xdotool getwindowgeometry --shell "$window")"
window_width=$WIDTH
window_height=$HEIGHT
[ "$window_width" -ge "$editor_width" ] && [ "$window_height" -ge "$editor_height" ] \
    || fail "the window is ${window_width}x${window_height}, smaller than the panel"

# The framework's window frames the panel with an even border and puts its title bar (and any
# notice) above it: the panel is the bottom of the window, centred.
border=$(( (window_width - editor_width) / 2 ))
editor_x=$border
editor_y=$(( window_height - border - editor_height ))

shot_number=0
# shot <name>: the whole window and its panel, after the window had time to follow the last gesture.
shot() {
    sleep 0.6
    shot_number=$((shot_number + 1))
    local name
    name=$(printf 'standalone-%02d-%s' "$shot_number" "$1")
    import -window "$window" "$shots/$name.png"
    crop "$shots/$name.png" "$editor_x" "$editor_y" "$editor_width" "$editor_height" "$shots/editor-$1.png"
    [ "$(image_size "$shots/editor-$1.png")" = "${editor_width}x${editor_height}" ] || fail "$name is not ${editor_width}x${editor_height}"
}

# changed <before> <after> <x> <y> <width> <height> <what>: the area of a control looks different.
changed() {
    local count
    count=$(area_difference "$shots/editor-$1.png" "$shots/editor-$2.png" "$3" "$4" "$5" "$6")
    [ "$count" -gt 20 ] || fail "$7: no visible change between $1 and $2 ($count pixels)"
    echo "ok: $7 ($count pixels changed)"
}

# like_panel <shot> <x> <y> <width> <height> <what>: the area shows the panel picture unchanged.
like_panel() {
    local count
    count=$(area_difference "$shots/editor-$1.png" "$source_dir/resources/artwork/background.png" "$2" "$3" "$4" "$5")
    [ "$count" -eq 0 ] || fail "$6: $count pixels differ from the panel picture in $1"
    echo "ok: $6"
}

# click <x> <y>: a left click at a point of the panel.
click() {
    xdotool mousemove --window "$window" $((editor_x + $1)) $((editor_y + $2)) click 1
}

shot start
# The panel sits exactly where it was measured: the printed maker's name and the legends under
# the knobs match the panel picture pixel for pixel, in the top and bottom parts of the window.
like_panel start 70 60 180 35 "maker's name at the top of the panel"
like_panel start 75 297 180 20 "knob legends in the lower half"
like_panel start 60 330 150 40 "panel above the logo"

click 267 403                       # the footswitch: the effect goes off, its lamp goes dark
shot footswitch-off
changed start footswitch-off 222 354 90 99 "footswitch"
changed start footswitch-off 67 3 192 26 "preset name marked modified"

click 187 177                       # the printed name of the third model
shot type-3
changed footswitch-off type-3 106 137 48 80 "lever follows the model shortcut"

# A knob drag: press on the depth knob, move up, release.
xdotool mousemove --window "$window" $((editor_x + 104)) $((editor_y + 261)) mousedown 1
for step in 1 2 3 4 5 6; do
    xdotool mousemove --window "$window" $((editor_x + 104)) $((editor_y + 261 - 6 * step))
    sleep 0.05
done
xdotool mouseup 1
xdotool mousemove 1010 750
shot depth-turned
changed type-3 depth-turned 68 225 73 72 "depth knob turned"

# The FILE button opens its menu in a window of its own; the third item is "User Manual", which
# this fresh home does not have: the window shows the error message.
click 35 16
sleep 0.8
menu=$(xdotool search --onlyvisible --name "^menu\$" 2> /dev/null | head -n 1 || true)
[ -n "$menu" ] || fail "the FILE button opened no menu"
import -window root "$shots/standalone-screen-file-menu.png"
eval "$(xdotool getwindowgeometry --shell "$menu")"
menu_x=$X
menu_y=$Y
# Items are 22 pixels high below a 2-pixel border; separators are 10 pixels high.
xdotool mousemove $((menu_x + 30)) $((menu_y + 2 + 22 + 22 + 10 + 11))
sleep 0.3
xdotool click 1
shot manual-missing
changed depth-turned manual-missing 32 136 260 182 "manual-missing message"

click 163 332                       # its OK button
shot message-closed
like_panel message-closed 70 60 180 35 "message closed"

click 70 412                        # the product logo opens the about box
shot about
changed message-closed about 0 100 325 200 "about box"
click 160 300                       # a click anywhere closes it
shot about-closed
like_panel about-closed 70 60 180 35 "about box closed"

kill -0 "$app_pid" 2> /dev/null || fail "the Standalone died during the clicks (see $shots/standalone.log)"

# Close the window with its close button (the rightmost button of the framework's title bar).
xdotool mousemove --window "$window" $((window_width - border - 12)) $((border + 10)) click 1

for _ in $(seq 1 50); do
    kill -0 "$app_pid" 2> /dev/null || break
    sleep 0.2
done
if kill -0 "$app_pid" 2> /dev/null; then
    import -window root "$shots/standalone-screen-not-closed.png"
    fail "the Standalone did not exit within 10 seconds of closing its window"
fi

status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "the Standalone exited with status $status (see $shots/standalone.log)"
echo "ok: closed cleanly; screenshots in $shots"
