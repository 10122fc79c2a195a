#!/usr/bin/env bash
# Builds the product (Release) and installs it for the current user: the VST3 into ~/.vst3, the
# LV2 into ~/.lv2, the VST2 into ~/.vst, the offline renderer into ~/.local/bin, the factory
# presets and the user manual where the plug-in looks for them. A preset or manual that the user
# has changed since it was installed is kept (installed files are checked against a manifest of
# their checksums). Then renders the demo: the project's own music, dry and through each of the
# three models, into out/, and prints where everything is.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$repo_root/scripts/install-deps.sh"
mkdir -p "$build_dir"
configure_and_build --target VireldoTZ7351_VST3 VireldoTZ7351_LV2 VireldoTZ7351_VST VireldoTZ7351_Standalone \
    vireldo-host tz7351-render vireldo-presets vireldo-demo-clip vireldo-plots
cmake --build "$build_dir" --target vireldo_manual > "$build_dir.manual.log" 2>&1 \
    || { cat "$build_dir.manual.log"; exit 1; }

# Plug-ins and the renderer are programs: always replaced by the new build.
mkdir -p "$HOME/.vst3" "$HOME/.lv2" "$HOME/.vst" "$HOME/.local/bin"
rm -rf "$HOME/.vst3/Vireldo TZ7351.vst3" "$HOME/.lv2/Vireldo TZ7351.lv2"
cp -R "$artefacts/VST3/Vireldo TZ7351.vst3" "$HOME/.vst3/"
cp -R "$artefacts/LV2/Vireldo TZ7351.lv2" "$HOME/.lv2/"
cp "$artefacts/VST/libVireldo TZ7351.so" "$HOME/.vst/"
install -m 755 "$build_dir/tools/render/tz7351-render" "$HOME/.local/bin/tz7351-render.new"
mv -f "$HOME/.local/bin/tz7351-render.new" "$HOME/.local/bin/tz7351-render"

# Presets and the manual are the user's files once installed: the product's own installer keeps a
# file the user changed (installed files are tracked by checksum in a manifest). The folders are the
# plug-in's own (the documents folder as JUCE reports it).
presets_tool="$build_dir/tools/presets/vireldo-presets"
folders=$("$presets_tool" folders)
preset_folder=$(printf '%s\n' "$folders" | sed -n 's/^presets\t//p')
manual_folder=$(printf '%s\n' "$folders" | sed -n 's/^manuals\t//p')
manual="VireldoTZ7351 Manual.pdf"

staging="$build_dir/factory-presets"
rm -rf "$staging"
"$presets_tool" write "$repo_root/resources/presets/factory.csv" "$staging" > /dev/null
installed=$("$presets_tool" install "$staging" "$build_dir/docs/manual/$manual")
mapfile -t kept < <(printf '%s\n' "$installed" | sed -n 's/^kept\t//p')

echo "Installed:"
echo "  VST3        $HOME/.vst3/Vireldo TZ7351.vst3"
echo "  LV2         $HOME/.lv2/Vireldo TZ7351.lv2"
echo "  VST2        $HOME/.vst/libVireldo TZ7351.so"
echo "  renderer    $HOME/.local/bin/tz7351-render"
echo "  presets     $preset_folder/Factory"
echo "  manual      $manual_folder/$manual"
for file in "${kept[@]}"; do
    echo "  kept your changed file: $file"
done

# The demo: the project's own music, dry and through each model.
demo_dir="${VIRELDO_DEMO_DIR:-$repo_root/out}"
mkdir -p "$demo_dir"
render="$build_dir/tools/render/tz7351-render"
dry="$demo_dir/demo-dry.wav"
"$build_dir/tools/demo/vireldo-demo-clip" "$dry"
"$render" --quiet --force --channels 2 --type 1 --rate-hz 0.8 --depth 4 --mix 5 --stereo on "$dry" -o "$demo_dir/demo-type1-ensemble.wav"
"$render" --quiet --force --channels 2 --type 2 --rate-hz 0.5 --depth 5 --mix 5 --stereo on "$dry" -o "$demo_dir/demo-type2-dimension.wav"
"$render" --quiet --force --channels 2 --type 3 --rate-hz 0.6 --depth 5 --mix 6 --stereo on "$dry" -o "$demo_dir/demo-type3-tribunal.wav"

# The same kind of render through the installed VST3, loaded by the product's own host program.
hosted="$demo_dir/vireldo-demo-type2-stereo.wav"
"$build_dir/tools/plugin-host/vireldo-host" render "$HOME/.vst3/Vireldo TZ7351.vst3" \
    --demo 6 --rate 48000 --out "$hosted" chorusType=0.5 stereo=1 depth=0.45 rate=0.3 mix=0.5 > /dev/null

echo "Demo (48 kHz WAV):"
echo "  dry         $dry"
echo "  Type 1      $demo_dir/demo-type1-ensemble.wav"
echo "  Type 2      $demo_dir/demo-type2-dimension.wav"
echo "  Type 3      $demo_dir/demo-type3-tribunal.wav"
echo "  via VST3    $hosted"
echo "Standalone:   \"$artefacts/Standalone/Vireldo TZ7351\""
echo "Renderer:     tz7351-render --help   (add ~/.local/bin to PATH if your shell does not have it)"
