#!/usr/bin/env bash
# After installer-install.sh: the user saves a preset of their own and changes a factory preset;
# then the uninstaller, started as Apps & features starts it (QuietUninstallString), removes every
# file and registry key the install made and leaves both presets as the user left them. Left behind
# are only the shared plug-in folders (VST3, VST2), the user's preset folder holding their presets,
# and the product's record of the user's files, now empty.
#
#   installer-uninstall.sh <work folder of installer-install.sh> <wine-run.sh> <wine prefix>
set -euo pipefail

[ $# -eq 3 ] || { echo "usage: $0 <work> <wine-run.sh> <prefix>" >&2; exit 2; }
work=$1 wine_run=$2 wine_prefix=$3
source "$(dirname "${BASH_SOURCE[0]}")/installer-common.sh"
[ -f "$work/before-install.txt" ] && key_exists "$uninstall_key" || fail "nothing installed in $wine_prefix (installer-install.sh first)"
trap end_wine EXIT

presets=$preset_folder
cp "$drive_c/$presets/Factory/Vibrato.tzpr" "$drive_c/$presets/My Vibrato.tzpr"
printf '<!-- the user was here -->\n' >> "$drive_c/$presets/My Vibrato.tzpr"
printf '<!-- changed by the user -->\n' >> "$drive_c/$presets/Factory/Fast Rotor.tzpr"
cp "$drive_c/$presets/My Vibrato.tzpr" "$drive_c/$presets/Factory/Fast Rotor.tzpr" "$work/"

uninstall_silently 'C:\Program Files\Orvane\Vireldo TZ7351'
snapshot > "$work/after-uninstall.txt"

left_after_uninstall "Program Files/VSTPlugins" "My Vibrato.tzpr" "Factory/Fast Rotor.tzpr" > "$work/expected-left.txt"
added "$work/before-install.txt" "$work/after-uninstall.txt" > "$work/left.txt"
diff -u "$work/expected-left.txt" "$work/left.txt" || fail "the uninstall left other files than the user's (- gone, + left)"
cmp -s "$work/My Vibrato.tzpr" "$drive_c/$presets/My Vibrato.tzpr" || fail "the user's own preset was changed"
cmp -s "$work/Fast Rotor.tzpr" "$drive_c/$presets/Factory/Fast Rotor.tzpr" || fail "the factory preset the user changed was changed"
[ ! -e "$drive_c/$manifest" ] || fail "the manifest is left: $(cat "$drive_c/$manifest")"
echo "ok: every installed file removed; the user's own preset and the factory preset they changed kept"

for key in "$uninstall_key" "$product_key" 'HKLM\Software\Orvane'; do
    not key_exists "$key" || fail "the uninstall left $key"
done
echo "ok: the Uninstall entry and the product's keys removed"
