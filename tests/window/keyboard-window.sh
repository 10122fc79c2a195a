#!/usr/bin/env bash
# A keyboard user's path through the built Standalone's window on a virtual display, with real key
# presses: Tab leads into the panel and from control to control, a ring shows the control in focus
# (around a knob, around the footswitch) and nothing else on the panel changes, the arrows turn the
# rate, Space switches the effect, a mouse click takes the ring away, and the File menu's Window
# Size, chosen by keys, shows the panel and its ring at 200 %.
#
#   keyboard-window.sh <standalone program> <source folder> <screenshot folder>
#
# The screenshots stay in the screenshot folder as keyboard-*.png; keyboard-focus.png (the ring on
# the rate knob) is the README's picture of it (docs/images/).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/window-common.sh"

[ $# -eq 3 ] || fail "usage: $0 <standalone program> <source folder> <screenshot folder>"
# Room for the window at 200 % (650 x 908 and its frame).
export VIRELDO_WINDOW_TEST_SCREEN=1280x1024
run_on_virtual_display "$@"

standalone=$1
source_dir=$2
shots=$3
[ -x "$standalone" ] || fail "no Standalone program at $standalone"
mkdir -p "$shots"
rm -f "$shots"/keyboard-*.png

make_scratch_home "$source_dir"
app_pid=""
trap clean_up_standalone EXIT

xdotool mousemove 1270 1010
start_with_user_home "$standalone" > "$shots/keyboard-standalone.log" 2>&1
find_standalone_window "$shots/keyboard-standalone.log"

scale=1
step=0

# shot <name>: the panel cut out of the window (keyboard-<name>.png), at the window's size.
shot() {
    local whole="$shots/keyboard-window-$1.png"
    import -window "$window" "$whole"
    crop "$whole" "$editor_x" "$editor_y" $((editor_width * scale)) $((editor_height * scale)) "$shots/keyboard-$1.png"
    rm -f "$whole"
}

# area <a> <b> <x> <y> <width> <height>: pixels that differ between two shots in a rectangle of
# the panel, given in 100 % units.
area() {
    area_difference "$shots/keyboard-$1.png" "$shots/keyboard-$2.png" \
        $(($3 * scale)) $(($4 * scale)) $(($5 * scale)) $(($6 * scale))
}

shot_file() {
    echo "$shots/keyboard-$1.png"
}

# like_panel <shot> <x> <y> <width> <height>: the rectangle (100 % units) shows the panel picture of
# the window's size unchanged.
like_panel() {
    local picture="$source_dir/resources/artwork/background.png"
    [ "$scale" -eq 1 ] || picture="$source_dir/resources/artwork/background@2x.png"
    [ "$(area_difference "$(shot_file "$1")" "$picture" $(($2 * scale)) $(($3 * scale)) $(($4 * scale)) $(($5 * scale)))" -eq 0 ]
}

keys() {
    xdotool key --delay 60 "$@"
}

# Where the controls are (100 % units): the ring lies just around them.
rate="10 122 82 82"            # the rate knob and its ring
depth="64 221 82 82"
footswitch="218 350 98 104"
header="70 60 180 35"          # the printed maker's name: never touched by a ring
logo="15 383 109 58"           # the product logo, near the bottom: no ring while the focus is on FILE
above_rate="40 120 22 4"       # the ring's top over the rate knob, outside the knob's picture
left_of_footswitch="217 370 4 60"

shot start
# The window is activated (the framework gives the focus to the window itself, before it reads any
# key that follows): no ring yet.
xdotool windowfocus --sync "$window"

ring_on_rate() {
    [ "$(area start focus-rate $rate)" -gt 100 ] && [ "$(area start focus-rate $depth)" -eq 0 ] \
        && [ "$(area start focus-rate $header)" -eq 0 ] && [ "$(area start focus-rate $footswitch)" -eq 0 ]
}
# File, preset, the two arrows, A/B, COPY, SYNC, STEREO, then RATE.
keys Tab Tab Tab Tab Tab Tab Tab Tab Tab
expect focus-rate "Tab into the panel and on to the rate knob: the ring around it, nothing else changed" ring_on_rate
cp "$shots/keyboard-focus-rate.png" "$shots/keyboard-focus.png"

keys Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up
rate_turned() {
    [ "$(area focus-rate rate-up 25 137 50 50)" -gt 20 ] && [ "$(area focus-rate rate-up $above_rate)" -eq 0 ]
}
expect rate-up "the arrows turn the rate knob, the ring stays" rate_turned

# TYPE, LEVEL, DEPTH, MIX, the logo, then the footswitch.
keys Tab Tab Tab Tab Tab Tab
ring_on_footswitch() {
    [ "$(area start focus-footswitch $left_of_footswitch)" -gt 20 ] && [ "$(area start focus-footswitch $above_rate)" -eq 0 ] \
        && [ "$(area start focus-footswitch $depth)" -eq 0 ]
}
expect focus-footswitch "Tab on to the footswitch: the ring moves with the focus" ring_on_footswitch

keys space
effect_off() {
    [ "$(area focus-footswitch effect-off 222 354 90 99)" -gt 20 ] && [ "$(area focus-footswitch effect-off $left_of_footswitch)" -eq 0 ]
}
expect effect-off "Space switches the effect off, the ring stays" effect_off

click_panel() {
    xdotool mousemove --window "$window" $((editor_x + $1 * scale)) $((editor_y + $2 * scale)) click 1
    xdotool mousemove 1270 1010
}
click_panel 200 100   # the panel between the switches: no control there
ring_gone() {
    [ "$(area start ring-gone $left_of_footswitch)" -eq 0 ] && [ "$(area start ring-gone $above_rate)" -eq 0 ]
}
expect ring-gone "a mouse click takes the ring away" ring_gone

# The File menu by keys: Window Size (the fifth item), its sub-menu, 200 %.
keys Tab space
wait_for_menu "Space on FILE"
keys Down Down Down Down Down Right Down Down Return

wait_for_steady_size $((2 * editor_width))
[ "$WIDTH" -ge $((2 * editor_width)) ] || fail "the window did not grow to 200 % (${WIDTH}x${HEIGHT})"
# It grew from where it opened: the whole of it onto the screen.
xdotool windowmove --sync "$window" 0 0
scale=2
border=$(( (WIDTH - editor_width * scale) / 2 ))
editor_x=$border
editor_y=$(( HEIGHT - border - editor_height * scale ))

# The panel at 200 %, drawn again where it now lies: its top (the maker's name) and its bottom (the
# logo) are the double-size panel picture, pixel for pixel. The ring is on FILE, still far from
# the rate knob.
drawn_200() {
    like_panel moved-200 $header && like_panel moved-200 $logo
}
expect moved-200 "the window at 200 %, moved onto the screen, drawn where it lies" drawn_200

# Back on FILE, where the menu was opened from; on to the rate knob, the ring drawn at 200 %.
keys Tab Tab Tab Tab Tab Tab Tab Tab
ring_on_rate_200() {
    [ "$(area moved-200 focus-rate-200 $rate)" -gt 200 ] && [ "$(area moved-200 focus-rate-200 $header)" -eq 0 ] \
        && [ "$(area moved-200 focus-rate-200 $depth)" -eq 0 ]
}
expect focus-rate-200 "at 200 % Tab on to the rate knob: the ring around it, nothing else changed" ring_on_rate_200

click_panel 200 100
ring_gone_200() {
    [ "$(area focus-rate-200 no-ring-200 $rate)" -gt 200 ] && [ "$(area focus-rate-200 no-ring-200 $header)" -eq 0 ] \
        && [ "$(area focus-rate-200 no-ring-200 $depth)" -eq 0 ]
}
expect no-ring-200 "at 200 % the ring around the rate knob, gone after a click, nothing else changed" ring_gone_200

kill -0 "$app_pid" 2> /dev/null || fail "the Standalone died during the keys (see $shots/keyboard-standalone.log)"
xdotool mousemove --window "$window" $((WIDTH - border - 12)) $((border + 10)) click 1
expect_clean_exit "closing its window" 10 "$shots/keyboard-standalone.log" "$shots/keyboard-not-closed.png"
echo "ok: closed cleanly; screenshots in $shots/keyboard-*.png"
