#!/usr/bin/env bash
# A hand on the controls of the built VST3, as a DAW recording automation sees it: the product's
# host program opens the editor on a virtual display and logs every edit it receives, while real
# mouse gestures work the window. Every change must come between a begin and an end of its
# parameter's gesture, and every gesture must end: a knob drag, a double-click back to the
# default, each switch, the lever, the three model names, and the nine values of the A/B switch.
#
#   hosted-gestures.sh <vireldo-host> <VST3 bundle> <source folder> <screenshot folder>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/window-common.sh"

[ $# -eq 4 ] || fail "usage: $0 <vireldo-host> <VST3 bundle> <source folder> <screenshot folder>"
run_on_virtual_display "$@"

host=$1
vst3=$2
source_dir=$3
shots=$4
mkdir -p "$shots"

make_scratch_home "$source_dir"
log="$scratch_home/edits.log"
stop="$scratch_home/stop"
host_pid=""
cleanup() {
    touch "$stop"
    if [ -n "$host_pid" ]; then
        for _ in $(seq 1 50); do kill -0 "$host_pid" 2> /dev/null || break; sleep 0.1; done
        kill "$host_pid" 2> /dev/null || true
    fi
    rm -rf "$scratch_home"
}
trap cleanup EXIT
xdotool mousemove 1010 750

"$host" edits "$vst3" --out "$log" --until "$stop" --timeout 170 > "$scratch_home/host.out" 2>&1 &
host_pid=$!

ready=""
for _ in $(seq 1 100); do
    ready=$(grep -m 1 '^ready ' "$scratch_home/host.out" || true)
    [ -n "$ready" ] && break
    kill -0 "$host_pid" 2> /dev/null || { cat "$scratch_home/host.out" >&2; fail "the host program ended before the editor opened"; }
    sleep 0.2
done
[ -n "$ready" ] || fail "the editor did not open within 20 seconds"
geometry=${ready#ready }
[ "${geometry%%+*}" = "${editor_width}x${editor_height}" ] || fail "the editor is ${geometry%%+*}"
origin=${geometry#*+}
editor_x=${origin%%+*}
editor_y=${origin#*+}
sleep 1   # the window draws and settles before the first gesture

at() {
    xdotool mousemove $((editor_x + $1)) $((editor_y + $2))
}

lines_seen=0

# gesture <what> <expected parameters with a change, in order> -- <xdotool steps as a function>:
# runs the steps, waits until the log has been quiet for a moment, and checks the new lines.
gesture() {
    local what=$1 expected=$2 action=$3
    "$action"
    xdotool mousemove 1010 750

    local count quiet=0 last=-1
    for _ in $(seq 1 50); do
        sleep 0.2
        count=$(wc -l < "$log")
        if [ "$count" -eq "$last" ] && [ "$count" -gt "$lines_seen" ]; then
            quiet=$((quiet + 1))
            [ "$quiet" -ge 3 ] && break
        else
            quiet=0
        fi
        last=$count
    done

    local chunk="$shots/gestures-$(echo "$what" | tr ' /' '--').log"
    tail -n +"$((lines_seen + 1))" "$log" | head -n "$((count - lines_seen))" > "$chunk"
    lines_seen=$count
    [ -s "$chunk" ] || fail "$what: the host received no edit"

    # Every change inside a begin and an end of its own parameter; the parameters whose gestures
    # carried a change, in the order they ended.
    local found
    found=$(awk '
        $1 == "begin"  { if (open[$2]) { print "FAULT: " $2 " begun twice" > "/dev/stderr"; bad = 1 }
                         open[$2] = 1; changed[$2] = 0; next }
        $1 == "change" { if (! open[$2]) { print "FAULT: " $0 " outside a gesture" > "/dev/stderr"; bad = 1 }
                         else changed[$2]++; next }
        $1 == "end"    { if (! open[$2]) { print "FAULT: " $2 " ended without a begin" > "/dev/stderr"; bad = 1 }
                         else { if (changed[$2] > 0) names = names (names == "" ? "" : " ") $2; open[$2] = 0 }; next }
        END            { for (p in open) if (open[p]) { print "FAULT: " p " never ended" > "/dev/stderr"; bad = 1 }
                         print names; exit bad }' "$chunk") || fail "$what: edits out of order (see $chunk)"
    [ "$found" = "$expected" ] || fail "$what: gestures with a change were '$found', expected '$expected' (see $chunk)"
    echo "ok: $what: $(wc -l < "$chunk") edits, every change inside its gesture"
}

depth_drag() {
    at 104 261
    xdotool mousedown 1
    for i in 1 2 3 4 5 6; do
        at 104 $((261 - 6 * i))
        sleep 0.05
    done
    xdotool mouseup 1
}
depth_double_click() { at 104 261; xdotool click --repeat 2 --delay 80 1; }
footswitch()         { at 267 403; xdotool click 1; }
stereo_switch()      { at 290 73; xdotool click 1; }
sync_switch()        { at 34 73; xdotool click 1; }
lever_down()         { at 130 205; xdotool click 1; }
first_model()        { at 188 140; xdotool click 1; }
second_model()       { at 193 158; xdotool click 1; }
third_model()        { at 187 177; xdotool click 1; }
ab_switch()          { at 123 46; xdotool click 1; }

gesture "depth knob drag"         "depth"      depth_drag
gesture "depth knob double-click" "depth"      depth_double_click
gesture "footswitch"              "onBypass"   footswitch
gesture "stereo switch"           "stereo"     stereo_switch
gesture "sync switch"             "sync"       sync_switch
gesture "lever"                   "chorusType" lever_down
gesture "first model name"        "chorusType" first_model
gesture "second model name"       "chorusType" second_model
gesture "third model name"        "chorusType" third_model
gesture "A/B switch"              "onBypass chorusType rate rateSync depth mix level stereo sync" ab_switch

touch "$stop"
status=0
wait "$host_pid" || status=$?
host_pid=""
[ "$status" -eq 0 ] || { cat "$scratch_home/host.out" >&2; fail "the host program exited with status $status"; }
echo "ok: the host saw every gesture of the built VST3's window whole"
