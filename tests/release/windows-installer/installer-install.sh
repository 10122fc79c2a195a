#!/usr/bin/env bash
# The installer run silently (/S) in a new Wine prefix: every file where it should be and each the
# package's own (nothing else added anywhere), the Uninstall entry and the product's key in the
# 64-bit registry, the Start menu entries, and the factory presets and the manual in the user's
# Documents, installed through the product's own rule (recorded in its manifest). Leaves the install
# and the prefix's state before it in the work folder for the tests that follow (the installed
# plug-ins' sound, the uninstall).
#
#   installer-install.sh <work folder> <setup.exe> <package zip> <version> <wine-run.sh> <wine prefix>
#                        <vireldo-host.exe>
set -euo pipefail

[ $# -eq 7 ] || { echo "usage: $0 <work> <setup.exe> <package zip> <version> <wine-run.sh> <prefix> <host.exe>" >&2; exit 2; }
work=$1 setup=$2 zip=$3 version=$4 wine_run=$5 wine_prefix=$6 host=$7
source "$(dirname "${BASH_SOURCE[0]}")/installer-common.sh"
fresh_work
need_programs "$setup" "$zip" "$host"
trap end_wine EXIT

package=$(unpack_package "$zip")

fresh_prefix
snapshot > "$work/before-install.txt"
win "$setup" /S || fail "setup.exe /S ended with $?"
snapshot > "$work/after-install.txt"

program="Program Files/Orvane/Vireldo TZ7351"
vst2="Program Files/VSTPlugins"
installed_layout "$package" "$program" "$vst2" > "$work/expected-install.txt"
added "$work/before-install.txt" "$work/after-install.txt" > "$work/added-install.txt"
diff -u "$work/expected-install.txt" "$work/added-install.txt" || fail "the install added other files than expected (- missing, + unexpected)"
same_files "$package" "$program" "$vst2"
echo "ok: every file where it should be and the package's own, nothing else added"

diff -r "$package/Presets" "$drive_c/$preset_folder" || fail "the presets in Documents are not the package's"
# Installed by vireldo-presets, whose manifest remembers each file as installed (its checksum), so
# that a later install or the uninstall knows a file the user changed.
(cd "$drive_c" && find "$user_folder/Documents/Orvane" -type f -print0 | xargs -0 sha256sum) \
    | sed -e 's|^\([0-9a-f]*\)  |\1 C:/|' -e 's|/|\\|g' | LC_ALL=C sort > "$work/expected-manifest.txt"
LC_ALL=C sort "$drive_c/$manifest" | diff -u "$work/expected-manifest.txt" - || fail "the manifest does not record the installed presets and manual"
echo "ok: the $(find "$package/Presets" -name '*.tzpr' | wc -l) factory presets and the manual in Documents, recorded in the manifest"

for link in "Vireldo TZ7351.lnk|$program/Vireldo TZ7351.exe" "Vireldo TZ7351 Manual.lnk|$program/VireldoTZ7351 Manual.pdf" \
            "Uninstall Vireldo TZ7351.lnk|$program/uninstall.exe"; do
    target="C:\\${link#*|}"
    target=${target//\//\\}
    lnk="$drive_c/$start_menu/${link%%|*}"
    { strings -a "$lnk"; strings -a -e l "$lnk"; } | grep -F -x "$target" > /dev/null \
        || fail "the Start menu's ${link%%|*} does not open $target"
done
echo "ok: the Start menu opens the Standalone, the manual and the uninstaller"

windows_program='C:\Program Files\Orvane\Vireldo TZ7351'
registry_values "$uninstall_key" > "$work/uninstall-key.txt" || fail "no Uninstall entry $uninstall_key in the 64-bit registry"
grep -v '^EstimatedSize' "$work/uninstall-key.txt" | diff -u - <(printf '%s\t%s\n' \
    DisplayIcon "$windows_program\\uninstall.exe" \
    DisplayName "Vireldo TZ7351" \
    DisplayVersion "$version" \
    InstallLocation "$windows_program" \
    NoModify dword:00000001 \
    NoRepair dword:00000001 \
    Publisher Orvane \
    QuietUninstallString "\"$windows_program\\uninstall.exe\" /S" \
    URLInfoAbout https://orvane.audio \
    UninstallString "\"$windows_program\\uninstall.exe\"" | LC_ALL=C sort) \
    || fail "the Uninstall entry's values are not the expected ones"
# Apps & features shows the size in KB: that of the files installed (the uninstaller aside).
estimated_kb=$((16#$(sed -n 's/^EstimatedSize\tdword://p' "$work/uninstall-key.txt")))
installed_kb=$(( ($(find "$drive_c/Program Files/Common Files/VST3/Vireldo TZ7351.vst3" "$drive_c/$vst2" "$drive_c/$program" \
                     -type f ! -name uninstall.exe -printf '%s\n' | awk '{ s += $1 } END { print s }') + 1023) / 1024 ))
[ "$estimated_kb" -ge $((installed_kb * 98 / 100)) ] && [ "$estimated_kb" -le $((installed_kb * 102 / 100)) ] \
    || fail "EstimatedSize is $estimated_kb KB, the files installed $installed_kb KB"
registry_values "$product_key" | diff -u - <(printf '%s\t%s\n' \
    InstallDir "$windows_program" \
    Version "$version" \
    Vst2Dir 'C:\Program Files\VSTPlugins') \
    || fail "the product's key $product_key is not as expected"
not win reg query "$uninstall_key" /reg:32 > /dev/null 2>&1 || fail "the Uninstall entry is in the 32-bit registry too"
echo "ok: the Uninstall entry ($estimated_kb KB) and the product's key in the 64-bit registry"

# A host finds the VST3 where every host looks: the common VST3 folder, by its Windows path.
win "$host" info 'C:\Program Files\Common Files\VST3\Vireldo TZ7351.vst3\Contents\x86_64-win\Vireldo TZ7351.vst3' \
    | without_cr > "$work/host-info.txt" || fail "the host program could not load the installed VST3"
grep -x -F "version: $version" "$work/host-info.txt" > /dev/null || fail "the installed VST3 is not version $version: $(head -n 5 "$work/host-info.txt")"
echo "ok: the host program loads the installed VST3 $version from the common VST3 folder"
