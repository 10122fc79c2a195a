#!/usr/bin/env bash
# The Windows build under Wine against the Linux build: the demo clip through each model, by the
# Windows renderer and through the Windows VST3 and VST2 in the Windows host program, in mono, mono
# to stereo and stereo; every output must match the Linux renderer's within the tolerance. Prints the
# largest difference of each case.
#
#   sound-matches-linux.sh <work folder> <Linux build folder> <tolerance> <wine-run.sh> <wine prefix>
#                          <tz7351-render.exe> <vireldo-host.exe> <VST3 bundle> <VST2 DLL>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/windows-common.sh"

[ $# -eq 9 ] || fail "usage: $0 <work> <linux build> <tolerance> <wine-run.sh> <prefix> <renderer.exe> <host.exe> <vst3> <vst2>"
work=$1 linux_build=$2 tolerance=$3 wine_run=$4 wine_prefix=$5 renderer=$6 host=$7 vst3=$8 vst2=$9

linux_clip="$linux_build/tools/demo/vireldo-demo-clip"
linux_renderer="$linux_build/tools/render/tz7351-render"
linux_host="$linux_build/tools/plugin-host/vireldo-host"
need_programs "$linux_clip" "$linux_renderer" "$linux_host" "$renderer" "$host" "$vst3" "$vst2"

rm -rf "$work"
mkdir -p "$work"
cd "$work"

# The clip is mono; the stereo input has different signals left and right.
"$linux_clip" clip-1.wav > /dev/null
sox -V1 clip-1.wav clip-2.wav remix 1 1v0.7 delay 0 0.013

# The demo's settings for each model, as the product's normalised values.
models=(
    "ensemble  chorusType=0   rate=0.45 depth=0.4 mix=0.5 stereo=1"
    "dimension chorusType=0.5 rate=0.4  depth=0.5 mix=0.5 stereo=1"
    "tribunal  chorusType=1   rate=0.42 depth=0.5 mix=0.6 stereo=1"
)
layouts=("1x1" "1x2" "2x2")

failed=0
largest_overall=0

# check <what> <reference.wav> <candidate.wav>
check() {
    local what=$1 line difference
    line=$("$linux_host" compare "$2" "$3") || { echo "FAIL: $what: $line"; failed=1; return; }
    difference=$(sed -n 's/^largest difference \([^ ]*\) .*/\1/p' <<< "$line")
    if awk -v d="$difference" -v t="$tolerance" 'BEGIN { exit !(d <= t) }'; then
        printf '%-40s %s\n' "$what" "$line"
    else
        printf 'FAIL: %-34s %s (tolerance %s)\n' "$what" "$line" "$tolerance"
        failed=1
    fi
    largest_overall=$(awk -v a="$largest_overall" -v b="$difference" 'BEGIN { print (b > a ? b : a) }')
}

for model_line in "${models[@]}"; do
    read -r model settings <<< "$model_line"
    set_options=()
    for setting in $settings; do
        set_options+=(--set "$setting")
    done

    for layout in "${layouts[@]}"; do
        ins=${layout%x*} outs=${layout#*x}
        input="clip-$ins.wav"
        reference="$model-$layout-linux.wav"
        "$linux_renderer" --quiet --force "$input" -o "$reference" --channels "$outs" "${set_options[@]}"

        if [ "$ins" = "$outs" ] || [ "$ins" = 1 ]; then
            # The renderer's layouts: its input's channels in, --channels out.
            win "$renderer" --quiet --force "$input" -o "$model-$layout-renderer.wav" --channels "$outs" "${set_options[@]}" > /dev/null
            check "$model $layout renderer" "$reference" "$model-$layout-renderer.wav"
        fi

        # shellcheck disable=SC2086 # settings are words
        win "$host" render "$vst3" --in "$input" --out "$model-$layout-vst3.wav" --channels "$layout" $settings > /dev/null
        check "$model $layout VST3" "$reference" "$model-$layout-vst3.wav"

        # shellcheck disable=SC2086
        win "$host" render "$vst2" --in "$input" --out "$model-$layout-vst2.wav" --channels "$layout" $settings > /dev/null
        check "$model $layout VST2" "$reference" "$model-$layout-vst2.wav"
    done
done

# The renderer takes paths with either separator, as Windows users type them: the same file comes out.
mkdir -p "sub folder"
cp clip-1.wav "sub folder/clip.wav"
win "$renderer" --quiet --force 'sub folder\clip.wav' -o 'sub folder\back.wav' --type 2 > /dev/null
win "$renderer" --quiet --force "$(pwd)/sub folder/clip.wav" -o "sub folder/forward.wav" --type 2 > /dev/null
if cmp -s "sub folder/back.wav" "sub folder/forward.wav"; then
    echo "renderer paths with \\ and / give the same file"
else
    echo "FAIL: the renderer's output differs between paths written with \\ and with /"
    failed=1
fi

echo "largest difference of all: $largest_overall (tolerance $tolerance)"
exit "$failed"
