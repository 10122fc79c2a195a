#!/usr/bin/env bash
# The editor inside the plug-in formats: the product's host program opens the built VST3 and LV2
# in a window on a virtual display and writes what it shows; each snapshot must be the full
# 325 x 454 panel and look like the Standalone's window as it opened.
#
#   hosted-editor.sh <vireldo-host> <VST3 bundle> <LV2 bundle> <source folder> <screenshot folder>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/window-common.sh"

[ $# -eq 5 ] || fail "usage: $0 <vireldo-host> <VST3 bundle> <LV2 bundle> <source folder> <screenshot folder>"
run_on_virtual_display "$@"

host=$1
vst3=$2
lv2=$3
source_dir=$4
shots=$5
reference="$shots/editor-start.png"
[ -f "$reference" ] || fail "no Standalone screenshot at $reference (the Standalone window test makes it)"

make_scratch_home "$source_dir"
trap 'rm -rf "$scratch_home"' EXIT
xdotool mousemove 1010 750

# Anti-aliased text may land a shade differently; anything beyond a handful of pixels is a fault.
allowed=$(( editor_width * editor_height / 200 ))

for format in VST3 LV2; do
    bundle=$vst3
    [ "$format" = LV2 ] && bundle=$lv2
    out="$shots/hosted-$format.png"
    rm -f "$out"

    report=$("$host" editor "$bundle" --out "$out" --settle 2000) || fail "$format: the host program could not show the editor"
    echo "$format: $report"
    [ "${report%% *}" = "${editor_width}x${editor_height}" ] || fail "$format: the editor is ${report%% *}"
    [ "$(image_size "$out")" = "${editor_width}x${editor_height}" ] || fail "$format: the snapshot is $(image_size "$out")"

    count=$(differing_pixels "$out" "$reference")
    [ "$count" -le "$allowed" ] || fail "$format: $count pixels differ from the Standalone's window (at most $allowed)"
    echo "ok: $format editor matches the Standalone ($count pixels differ)"
done
