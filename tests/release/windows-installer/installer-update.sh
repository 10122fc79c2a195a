#!/usr/bin/env bash
# Installing over an installed version, in a new Wine prefix. An older version (built here from the
# package with the installer's own script: version 1.1.0, with a file in the VST3 bundle and a
# factory preset the new version no longer has, and another preset the new version changed) is
# installed into a folder and a VST2 folder of the user's choice (with spaces: given through a batch
# file, as a user types them). The user changes a factory preset and saves one of their own. Then:
#   1. the new installer, silently with no options, updates in place: one Uninstall entry with the
#      new version, the same program and VST2 folders, no file of the old version left, the presets
#      the user did not touch updated, the user's change and own preset kept;
#   2. again with another program folder (/D=, a name outside ASCII): nothing left in the old one;
#   3. with a file the installer cannot write (a folder in its place), the install fails instead of
#      skipping it, and its uninstaller still removes everything it installed.
#
#   installer-update.sh <work folder> <setup.exe> <package zip> <version> <vireldo-presets.exe>
#                       <wine-run.sh> <wine prefix>
set -euo pipefail

[ $# -eq 7 ] || { echo "usage: $0 <work> <setup.exe> <package zip> <version> <vireldo-presets.exe> <wine-run.sh> <prefix>" >&2; exit 2; }
work=$1 setup=$2 zip=$3 version=$4 presets_tool=$5 wine_run=$6 wine_prefix=$7
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/installer-common.sh"
fresh_work
need_programs "$setup" "$zip" "$presets_tool"
trap end_wine EXIT

package=$(unpack_package "$zip")

old_package="$work/old/$(basename "$package")"
mkdir -p "$work/old"
cp -R "$package" "$old_package"
mkdir -p "$old_package/Vireldo TZ7351.vst3/Contents/Resources"
printf '{}\n' > "$old_package/Vireldo TZ7351.vst3/Contents/Resources/moduleinfo.json"
cp "$old_package/Presets/Factory/Vibrato.tzpr" "$old_package/Presets/Factory/Retired Chorus.tzpr"
printf '<!-- as in 1.1.0 -->\n' >> "$old_package/Presets/Factory/Tape Warble.tzpr"
"$here/../../../packaging/windows/make-installer.sh" "$old_package" "$presets_tool" 1.1.0 "$work/old-setup.exe"

fresh_prefix
snapshot > "$work/before.txt"
cp "$work/old-setup.exe" "$test_files/"
run_line '"C:\vireldo-test\old-setup.exe" /S /VST2DIR=C:\VST 2 Plugins /D=C:\Orvane Old TZ7351' \
    || fail "the old version's installer failed"
[ "$(registry_values "$uninstall_key" | sed -n 's/^DisplayVersion\t//p')" = 1.1.0 ] || fail "the old version is not installed"
[ -f "$drive_c/VST 2 Plugins/Vireldo TZ7351.dll" ] || fail "/VST2DIR= was not followed"
[ -f "$drive_c/$preset_folder/Factory/Retired Chorus.tzpr" ] || fail "the old version's presets are not in Documents"
echo "ok: version 1.1.0 installed in C:\\Orvane Old TZ7351, its VST2 in C:\\VST 2 Plugins"

printf '<!-- changed by the user -->\n' >> "$drive_c/$preset_folder/Factory/Fast Rotor.tzpr"
cp "$drive_c/$preset_folder/Factory/Fast Rotor.tzpr" "$work/"
printf 'a preset of the user' > "$drive_c/$preset_folder/My Chorus.tzpr"

# check_installed <program folder> <VST2 folder> (below drive_c) <Windows program folder>: the new
# version there and nowhere else, one Uninstall entry, the user's presets as they left them.
check_installed() {
    local program=$1 vst2=$2 windows_program=$3
    snapshot > "$work/after.txt"
    { installed_layout "$package" "$program" "$vst2"; echo "f $preset_folder/My Chorus.tzpr"; } | LC_ALL=C sort > "$work/expected.txt"
    added "$work/before.txt" "$work/after.txt" > "$work/added.txt"
    diff -u "$work/expected.txt" "$work/added.txt" || fail "other files than the new version's (- missing, + left or unexpected)"
    same_files "$package" "$program" "$vst2"
    diff -r -x "Fast Rotor.tzpr" -x "My Chorus.tzpr" "$package/Presets" "$drive_c/$preset_folder" \
        || fail "the factory presets in Documents are not the new version's"
    cmp -s "$work/Fast Rotor.tzpr" "$drive_c/$preset_folder/Factory/Fast Rotor.tzpr" || fail "the factory preset the user changed was replaced"
    [ "$(product_uninstall_entries)" = 1 ] || fail "$(product_uninstall_entries) Uninstall entries name the product"
    registry_values "$uninstall_key" | grep -E '^(DisplayVersion|InstallLocation)' \
        | diff -u - <(printf '%s\t%s\n' DisplayVersion "$version" InstallLocation "$windows_program") \
        || fail "the Uninstall entry is not the new version's"
}

win "$setup" /S || fail "the update ended with $?"
check_installed "Orvane Old TZ7351" "VST 2 Plugins" 'C:\Orvane Old TZ7351'
echo "ok: updated in place to $version (same folders, one entry, no old file left, the user's presets kept)"

win "$setup" /S '/D=C:\TZ7351-Prüfung' || fail "the install into another folder ended with $?"
check_installed "TZ7351-Prüfung" "VST 2 Plugins" 'C:\TZ7351-Prüfung'
echo "ok: installed anew into C:\\TZ7351-Prüfung, nothing left in the old folder"

# A folder where the renderer goes: the old version's uninstaller leaves it, and the install cannot
# write the file.
rm "$drive_c/TZ7351-Prüfung/tz7351-render.exe"
mkdir "$drive_c/TZ7351-Prüfung/tz7351-render.exe"
status=0
win "$setup" /S || status=$?
[ "$status" -ne 0 ] || fail "the install reported success though it could not write tz7351-render.exe"
rmdir "$drive_c/TZ7351-Prüfung/tz7351-render.exe"
uninstall_silently 'C:\TZ7351-Prüfung'
snapshot > "$work/after.txt"
left_after_uninstall "VST 2 Plugins" "My Chorus.tzpr" "Factory/Fast Rotor.tzpr" > "$work/expected.txt"
diff -u "$work/expected.txt" <(added "$work/before.txt" "$work/after.txt") || fail "the uninstall after the failed install left files"
echo "ok: a file that cannot be written fails the install (exit $status); its uninstaller removes what it installed"
