#!/usr/bin/env bash
# The plug-ins as the package installs them sound exactly like the package's own renderer: the native
# build's host program loads the LV2 (found on LV2_PATH in the unpacked package), the VST3 and the
# VST2 from the unpacked package and renders the demo clip through each model, bit for bit as the
# package's tz7351-render does with the same settings.
#
#   linux-deb-sound.sh <deb> <native build folder> <scratch folder>
source "$(dirname "${BASH_SOURCE[0]}")/linux-common.sh"

[ $# -eq 3 ] || fail "usage: $0 <deb> <native build folder> <scratch folder>"
deb=$(realpath "$1") native_build=$(realpath "$2")
set_architecture amd64
require_artefact "$deb"
host="$native_build/tools/plugin-host/vireldo-host"
clip_maker="$native_build/tools/demo/vireldo-demo-clip"
for program in "$host" "$clip_maker"; do
    [ -x "$program" ] || fail "missing $program (the native build makes it)"
done
command -v sox > /dev/null || fail "sox is missing (scripts/install-deps.sh installs it)"
fresh_scratch "$3"

root="$scratch/root"
unpack "$deb" "$root"
renderer="$root/usr/bin/tz7351-render"
# Only the package's LV2 folder: nothing installed elsewhere may stand in for it.
export LV2_PATH="$root/usr/lib/lv2"

cd "$scratch"
"$clip_maker" clip.wav > /dev/null
# Stereo with different signals left and right, as in the renderer's cross-processor test.
sox -V1 clip.wav clip-stereo.wav remix 1 1v0.7 delay 0 0.013

plugins=("VST3 $root/usr/lib/vst3/Vireldo TZ7351.vst3" "LV2 $root/usr/lib/lv2/Vireldo TZ7351.lv2" "VST2 $root/usr/lib/vst/libVireldo TZ7351.so")
# Mono in and stereo out through the VST3 too: JUCE's LV2 wrapper offers the stereo layout only.
layouts=("2x2 clip-stereo.wav" "1x2 clip.wav")
settings=(depth=0.6 mix=0.7 level=0.45 stereo=1 rate=0.3)

failed=0
renders=0
for model in 0 0.5 1; do
    for layout_line in "${layouts[@]}"; do
        read -r layout input <<< "$layout_line"
        reference="rendered-$model-$layout.wav"
        render_settings=(--set "chorusType=$model")
        for setting in "${settings[@]}"; do render_settings+=(--set "$setting"); done
        "$renderer" --quiet --force --channels 2 "${render_settings[@]}" "$input" -o "$reference"

        for plugin_line in "${plugins[@]}"; do
            read -r format plugin <<< "$plugin_line"
            [ "$layout" = 2x2 ] || [ "$format" = VST3 ] || continue
            hosted="hosted-$format-$model-$layout.wav"
            "$host" render "$plugin" --in "$input" --out "$hosted" --rate 48000 --channels "$layout" \
                "chorusType=$model" "${settings[@]}" > /dev/null
            difference=$("$host" compare "$reference" "$hosted")
            renders=$((renders + 1))
            if [[ $difference == "largest difference 0.000e+00 "* ]]; then
                echo "same bits: $format $layout chorusType=$model"
            else
                echo "DIFFERENT: $format $layout chorusType=$model: $difference" >&2
                failed=1
            fi
        done
    done
done

# Through every path the chorus is heard: the output is not the input.
dry_difference=$("$host" compare clip-stereo.wav "hosted-VST3-0.5-2x2.wav")
[[ $dry_difference != "largest difference 0.000e+00 "* ]] || fail "the rendered sound equals the dry clip"

[ "$failed" -eq 0 ] || exit 1
echo "ok: $renders renders of the packaged VST3, LV2 and VST2 equal the packaged renderer's bit for bit"
