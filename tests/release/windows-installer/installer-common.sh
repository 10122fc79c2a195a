# shellcheck shell=bash
# Shared by the tests of the Windows installer: a Wine prefix of their own with a scratch home, the
# layout an install must leave in it, and the registry as the installer writes it. Sourced, not run;
# the caller sets work (the test's folder), wine_run and wine_prefix first.
source "$(dirname "${BASH_SOURCE[0]}")/../../windows/windows-common.sh"
# A failure inside $(...) stops the test where it happened.
shopt -s inherit_errexit

uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvane Vireldo TZ7351'
product_key='HKLM\Software\Orvane\Vireldo TZ7351'
start_menu='ProgramData/Microsoft/Windows/Start Menu/Programs/Vireldo TZ7351'
wine_user=$(id -un)
user_folder="users/$wine_user"
drive_c="$wine_prefix/drive_c"
# The tests' own files in the prefix (batch files, registry exports, installers), outside every snapshot.
test_files="$drive_c/vireldo-test"

# Every Wine program of the test sees a scratch home in its folder, never the real one.
export HOME="$work/home"
mkdir -p "$HOME"

# An empty work folder (with its scratch home).
fresh_work() {
    rm -rf "$work"
    mkdir -p "$HOME"
}

# unpack_package <zip>: the release zip into the work folder; prints the package folder in it.
unpack_package() {
    unzip -q "$1" -d "$work/zip"
    find "$work/zip" -mindepth 1 -maxdepth 1 -type d
}

# Ends every program of the prefix, its server and its virtual display, and waits until they are gone.
end_wine() {
    [ -d "$wine_prefix" ] || return 0
    "$(dirname "$wine_run")/wine-end.sh" "$wine_prefix" > /dev/null 2>&1 || true
}

# A new prefix (wine-run.sh makes its user folders real folders inside it, so that what the installer
# puts into Documents stays there).
fresh_prefix() {
    end_wine
    rm -rf "$wine_prefix" "$wine_prefix.display" "$wine_prefix.lock"
    win cmd /c exit 0 > /dev/null 2>&1 || fail "Wine could not make a prefix in $wine_prefix"
    mkdir -p "$test_files"
}

# Runs one command line through cmd from a batch file: Wine quotes every argument with a space in
# it, which the installer's own parser (/D=, /VST2DIR=, _?=) does not take; a batch file passes the
# line as written.
run_line() {
    printf '@%s\r\n@exit /b %%ERRORLEVEL%%\r\n' "$1" > "$test_files/line.bat"
    win cmd /c 'C:\vireldo-test\line.bat'
}

# registry_export <key>: the key and everything below it as a .reg text (UTF-8, LF); fails when the
# key is not there. Read through reg export, whose file is UTF-16 whatever the console's code page.
registry_export() {
    local file="$test_files/export.reg"
    rm -f "$file"
    win reg export "$1" 'C:\vireldo-test\export.reg' /reg:64 /y > /dev/null 2>&1 || return 1
    iconv -f UTF-16 -t UTF-8 "$file" | without_cr
}

# registry_values <key>: the key's values, one "name<TAB>value" line each, sorted (text values as
# text, numbers as dword:<hex>); fails when the key is not there.
registry_values() {
    local text
    text=$(registry_export "$1") || return 1
    sed -n 's/^"\([^"]*\)"=\(.*\)$/\1\t\2/p' <<< "$text" \
        | sed -e 's/\t"\(.*\)"$/\t\1/' -e 's/\\\\/\\/g' -e 's/\\"/"/g' | LC_ALL=C sort
}

key_exists() {
    win reg query "$1" /reg:64 > /dev/null 2>&1
}

# How many Uninstall entries name the product.
product_uninstall_entries() {
    registry_export 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' | grep -c -x '"DisplayName"="Vireldo TZ7351"' || true
}

# wait_until <seconds> <what> <command...>: polls the command until it succeeds.
wait_until() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "waited ${seconds} s for $what"
        sleep 0.5
    done
}

# The uninstaller started as Apps & features does (QuietUninstallString): it copies itself to Temp,
# starts the copy and returns at once. Its last step removes the Uninstall entry: wait for that.
uninstall_silently() {
    local program_folder=$1
    win "$program_folder\\uninstall.exe" /S > /dev/null 2>&1 || fail "uninstall.exe /S failed to start"
    wait_until 180 "the uninstaller to remove its entry" not key_exists "$uninstall_key"
}

not() {
    ! "$@"
}

# What is in the prefix outside Windows' own folders and Temp, a "<type> <path>" line each (f file,
# d folder): the difference of two such lists is what a program added or removed.
snapshot() {
    (cd "$drive_c" && find . -mindepth 1 \( -path ./windows -o -path ./vireldo-test \
                                            -o -path "./$user_folder/Temp" -o -path "./$user_folder/AppData/Local/Temp" \) -prune \
                          -o -printf '%y %P\n' | LC_ALL=C sort)
}

# added <before> <after>: the lines only in after.
added() {
    LC_ALL=C comm -13 "$1" "$2"
}

# tree_lines <folder> <prefix>: a snapshot's lines for a folder's tree, placed below prefix.
tree_lines() {
    (cd "$1" && find . -mindepth 1 -printf "%y $2/%P\n")
}

# folders_up_to <folder> <stop>: "d" lines for the folder and each above it, up to (not including)
# stop or the top.
folders_up_to() {
    local folder=$1
    while [ "$folder" != . ] && [ "$folder" != "$2" ]; do
        echo "d $folder"
        folder=$(dirname "$folder")
    done
}

# Where the plug-in looks for presets and its manual, and the record of what was put there.
preset_folder="$user_folder/Documents/Orvane/Presets/VireldoTZ7351"
manual_in_documents="$user_folder/Documents/Orvane/User Manuals/VireldoTZ7351 Manual.pdf"
manifest="$user_folder/AppData/Roaming/Orvane/VireldoTZ7351/installed-files.sha256"

# left_after_uninstall <VST2 folder> <file below the preset folder>...: what an uninstall leaves in
# a prefix that held none of the product before: the shared plug-in folders, the user's own presets
# (and the folders that hold them), and the product's record of the user's files.
left_after_uninstall() {
    local vst2=$1 file
    shift
    {
        echo "d Program Files/Common Files/VST3"
        folders_up_to "$vst2" "Program Files"
        for file in "$@"; do
            echo "f $preset_folder/$file"
            folders_up_to "$(dirname "$preset_folder/$file")" "$user_folder/Documents"
        done
    } | LC_ALL=C sort -u
}

# installed_layout <package folder> <program folder> <VST2 folder> (Unix paths below drive_c):
# every folder and file a full install adds to a new prefix.
installed_layout() {
    local package=$1 program=$2 vst2=$3
    {
        folders_up_to "$program" "Program Files"
        folders_up_to "$vst2" "Program Files"
        echo "d Program Files/Common Files/VST3"
        echo "d Program Files/Common Files/VST3/Vireldo TZ7351.vst3"
        tree_lines "$package/Vireldo TZ7351.vst3" "Program Files/Common Files/VST3/Vireldo TZ7351.vst3"
        echo "f $vst2/Vireldo TZ7351.dll"
        local file
        for file in "Vireldo TZ7351.exe" tz7351-render.exe vireldo-presets.exe uninstall.exe "VireldoTZ7351 Manual.pdf"; do
            echo "f $program/$file"
        done
        echo "d $program/Factory Presets"
        tree_lines "$package/Presets" "$program/Factory Presets"
        echo "d $start_menu"
        for file in "Vireldo TZ7351.lnk" "Vireldo TZ7351 Manual.lnk" "Uninstall Vireldo TZ7351.lnk"; do
            echo "f $start_menu/$file"
        done
        folders_up_to "$preset_folder" "$user_folder/Documents"
        tree_lines "$package/Presets" "$preset_folder"
        folders_up_to "$(dirname "$manual_in_documents")" "$user_folder/Documents"
        echo "f $manual_in_documents"
        folders_up_to "$(dirname "$manifest")" "$user_folder/AppData/Roaming"
        echo "f $manifest"
    } | LC_ALL=C sort -u
}

# same_files <package folder> <program folder> <VST2 folder> (below drive_c): each installed file is
# the package's, byte for byte.
same_files() {
    local package=$1 program="$drive_c/$2" vst2="$drive_c/$3"
    diff -r "$package/Vireldo TZ7351.vst3" "$drive_c/Program Files/Common Files/VST3/Vireldo TZ7351.vst3" > /dev/null \
        || fail "the installed VST3 bundle is not the package's"
    diff -r "$package/Presets" "$program/Factory Presets" > /dev/null || fail "the program folder's presets are not the package's"
    local file
    for file in "Vireldo TZ7351.exe" tz7351-render.exe "VireldoTZ7351 Manual.pdf"; do
        cmp -s "$package/$file" "$program/$file" || fail "$program/$file is not the package's"
    done
    cmp -s "$package/Vireldo TZ7351.dll" "$vst2/Vireldo TZ7351.dll" || fail "the installed VST2 is not the package's"
    cmp -s "$package/VireldoTZ7351 Manual.pdf" "$drive_c/$manual_in_documents" \
        || fail "the manual in Documents is not the package's"
}
