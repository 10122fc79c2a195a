#!/usr/bin/env bash
# The offline renderer of a cross build (another processor, run under an emulator) against the
# renderer of a reference build: the demo clip through each model must come out bit for bit the same.
# Both make the demo clip too (synthesised music), which must also agree; both renderers get the
# reference's clip.
#
#   render-matches-reference.sh WORK_DIR REF_CLIP_MAKER REF_RENDERER CLIP_MAKER RENDERER EMULATOR...
set -euo pipefail

work=$1 ref_clip_maker=$2 ref_renderer=$3 clip_maker=$4 renderer=$5
shift 5
emulator=("$@")

for program in "$ref_clip_maker" "$ref_renderer"; do
    [ -x "$program" ] || { echo "reference program missing: $program (build the reference first)"; exit 1; }
done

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
    sox -m -v 1 "$reference" -v -1 "$candidate" -n stat 2>&1 | grep -E 'Maximum amplitude|RMS +amplitude' || true
}

"$ref_clip_maker" clip-reference.wav
"${emulator[@]}" "$clip_maker" clip.wav
compare "demo clip" clip-reference.wav clip.wav

# The demo's settings for each model (scripts/run-demo.sh); stereo in and out (the paired-channel
# code), then the left channel alone (the mono code).
sox clip-reference.wav clip-mono-reference.wav remix 1
settings=(
    "ensemble  --type 1 --rate-hz 0.8 --depth 4 --mix 5 --stereo on"
    "dimension --type 2 --rate-hz 0.5 --depth 5 --mix 5 --stereo on"
    "tribunal  --type 3 --rate-hz 0.6 --depth 5 --mix 6 --stereo on"
)
for line in "${settings[@]}"; do
    read -r model options <<< "$line"
    for form in stereo mono; do
        input=clip-reference.wav
        [ "$form" = mono ] && input=clip-mono-reference.wav
        # shellcheck disable=SC2086 # the options are words
        "$ref_renderer" --quiet --force $options "$input" -o "$model-$form-reference.wav"
        # shellcheck disable=SC2086
        "${emulator[@]}" "$renderer" --quiet --force $options "$input" -o "$model-$form.wav"
        compare "$model, $form" "$model-$form-reference.wav" "$model-$form.wav"
    done
done

exit "$failed"
