#!/usr/bin/env bash
# The offline renderer of a cross build (another processor, run under an emulator) against the
# renderer of a reference build: the demo clip through each model must come out bit for bit the same.
# Both builds make the demo clip too (synthesised music), which must also agree; both renderers get
# the reference's clip.
#
#   render-matches-reference.sh WORK_DIR REF_CLIP_MAKER REF_RENDERER CLIP_MAKER RENDERER [EMULATOR...]
set -euo pipefail

work=$1
shift
programs=()
for program in "$1" "$2" "$3" "$4"; do
    [ -x "$program" ] || { echo "program missing: $program (build the reference first)"; exit 1; }
    programs+=("$(realpath "$program")")
done
ref_clip_maker=${programs[0]} ref_renderer=${programs[1]} clip_maker=${programs[2]} renderer=${programs[3]}
shift 4
emulator=("$@")

rm -rf "$work"
mkdir -p "$work"
cd "$work"
failed=0

# Same bits, or the size of the difference: the first differing byte and the largest sample difference.
compare() {
    local what=$1 reference=$2 candidate=$3
    if cmp -s "$reference" "$candidate"; then
        echo "same bits: $what"
        return
    fi
    failed=1
    echo "DIFFERENT: $what"
    cmp "$reference" "$candidate" | head -1 || true
    sox -V1 -m -v 1 "$reference" -v -1 "$candidate" -n stat 2>&1 | grep -E 'Maximum amplitude|RMS +amplitude' || true
}

"$ref_clip_maker" clip-reference.wav
"${emulator[@]}" "$clip_maker" clip.wav
compare "demo clip" clip-reference.wav clip.wav

# The clip is mono. Three layouts: mono (the models' mono code), mono in and stereo out as in the demo,
# and a stereo input with different signals left and right (both through the paired-channel code).
sox -V1 clip-reference.wav clip-stereo.wav remix 1 1v0.7 delay 0 0.013
layouts=("mono clip-reference.wav --channels 1" "mono-to-stereo clip-reference.wav --channels 2"
         "stereo clip-stereo.wav --channels 2")

# The demo's settings for each model (scripts/run-demo.sh).
models=(
    "ensemble  --type 1 --rate-hz 0.8 --depth 4 --mix 5 --stereo on"
    "dimension --type 2 --rate-hz 0.5 --depth 5 --mix 5 --stereo on"
    "tribunal  --type 3 --rate-hz 0.6 --depth 5 --mix 6 --stereo on"
)
for model_line in "${models[@]}"; do
    read -r model settings <<< "$model_line"
    for layout_line in "${layouts[@]}"; do
        read -r layout input channels <<< "$layout_line"
        # shellcheck disable=SC2086 # settings and channels are words
        "$ref_renderer" --quiet --force $settings $channels "$input" -o "$model-$layout-reference.wav"
        # shellcheck disable=SC2086
        "${emulator[@]}" "$renderer" --quiet --force $settings $channels "$input" -o "$model-$layout.wav"
        compare "$model, $layout" "$model-$layout-reference.wav" "$model-$layout.wav"
    done
done

exit "$failed"
