#!/usr/bin/env bash
# Builds the plug-in (Release), installs the VST3 into ~/.vst3, the LV2 into ~/.lv2 and the VST2
# into ~/.vst, then renders a short stereo clip through the installed VST3 with the product's own
# host program and prints where the processed WAV file is.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$repo_root/scripts/install-deps.sh"
mkdir -p "$build_dir"
configure_and_build --target VireldoTZ7351_VST3 VireldoTZ7351_LV2 VireldoTZ7351_VST VireldoTZ7351_Standalone vireldo-host

mkdir -p "$HOME/.vst3" "$HOME/.lv2" "$HOME/.vst"
rm -rf "$HOME/.vst3/Vireldo TZ7351.vst3" "$HOME/.lv2/Vireldo TZ7351.lv2"
cp -R "$artefacts/VST3/Vireldo TZ7351.vst3" "$HOME/.vst3/"
cp -R "$artefacts/LV2/Vireldo TZ7351.lv2" "$HOME/.lv2/"
cp "$artefacts/VST/libVireldo TZ7351.so" "$HOME/.vst/"
echo "Installed: $HOME/.vst3/Vireldo TZ7351.vst3, $HOME/.lv2/Vireldo TZ7351.lv2, $HOME/.vst/libVireldo TZ7351.so"

demo_dir="${VIRELDO_DEMO_DIR:-$repo_root/out}"
mkdir -p "$demo_dir"
output="$demo_dir/vireldo-demo-type2-stereo.wav"
"$build_dir/tools/plugin-host/vireldo-host" render "$HOME/.vst3/Vireldo TZ7351.vst3" \
    --demo 6 --rate 48000 --out "$output" chorusType=0.5 stereo=1 depth=0.45 rate=0.3 mix=0.5 > /dev/null
echo "Demo rendered through the installed VST3: $output"
