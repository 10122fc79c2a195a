#!/usr/bin/env bash
# The tarball for other distributions and its install.sh, in scratch homes and roots whose paths hold
# spaces:
#
#   linux-tarball-install.sh <tarball> <amd64|arm64> <native build folder> <source folder> <scratch folder> <case> [<deb>]
#
#   contents  the tarball holds the package's files (the same bytes as the .deb's /usr, when given)
#             and its installer
#   options   wrong options are refused (exit 2) before anything is written
#   user      install for the user into the folders hosts and the plug-in look in; the plug-in's
#             first window finds its presets there; install again over it, and over an older
#             version with a file more; uninstall leaves the home exactly as before, the user's own
#             files included
#   system    --system --prefix into a scratch root and out again
source "$(dirname "${BASH_SOURCE[0]}")/linux-common.sh"

[ $# -ge 6 ] || fail "usage: $0 <tarball> <amd64|arm64> <native build folder> <source folder> <scratch folder> <case> [<deb>]"
tarball=$1 native_build=$(realpath "$3") source_dir=$(realpath "$4") case_name=$6 deb=${7:-}
set_architecture "$2"
require_artefact "$tarball"
tarball=$(realpath "$tarball")
if [ "$case_name" = user ] && [ "$arch" = amd64 ] && [ -z "${VIRELDO_RELEASE_TEST_DISPLAY:-}" ]; then
    # The plug-in's window needs a display: a virtual one of its own.
    export VIRELDO_RELEASE_TEST_DISPLAY=1
    exec "$(dirname "${BASH_SOURCE[0]}")/../support/virtual-display.sh" bash "$0" "$@"
fi
fresh_scratch "$5"

version=$(source "$source_dir/scripts/common.sh" && product_version)
name="VireldoTZ7351-$version-linux-$processor"
unpacked="$scratch/unpacked tarball"
mkdir -p "$unpacked"
tar -C "$unpacked" -xf "$tarball"
package="$unpacked/$name"
[ -x "$package/install.sh" ] || fail "the tarball has no $name/install.sh"
# An x86-64 machine installs the aarch64 files too, though it cannot run them.
installer=("$package/install.sh")
[ "$(uname -m)" = "$processor" ] || installer+=(--other-processor)

# run_installer <expected status> <arguments...>: install.sh's status must be the one expected.
run_installer() {
    local expected=$1 status=0
    shift
    "${installer[@]}" "$@" > "$scratch/installer.log" 2>&1 || status=$?
    if [ "$status" -ne "$expected" ]; then
        cat "$scratch/installer.log" >&2
        fail "install.sh $* exited with $status, not $expected"
    fi
}

# expect_installed <folder map...>: every file of the tarball's tree at its place, the same bytes
# (the menu entry apart, whose Exec= names the installed Standalone), programs executable.
# Arguments: the bin, vst3, lv2, vst and share destinations.
expect_installed() {
    local bin=$1 vst3=$2 lv2=$3 vst=$4 share=$5 file relative target count=0
    while IFS= read -r -d '' file; do
        relative=${file#"$package"/}
        case $relative in
            bin/*)      target="$bin/${relative#bin/}" ;;
            lib/vst3/*) target="$vst3/${relative#lib/vst3/}" ;;
            lib/lv2/*)  target="$lv2/${relative#lib/lv2/}" ;;
            lib/vst/*)  target="$vst/${relative#lib/vst/}" ;;
            share/*)    target="$share/${relative#share/}" ;;
            *)          continue ;;
        esac
        [ -f "$target" ] || fail "$relative was not installed as $target"
        if [ "$relative" = share/applications/vireldo-tz7351.desktop ]; then
            expect_menu_entry "$target" "$bin/vireldo-tz7351"
        else
            cmp -s "$file" "$target" || fail "$target differs from the tarball's $relative"
        fi
        [[ $relative != bin/* ]] || [ -x "$target" ] || fail "$target is not executable"
        count=$((count + 1))
    done < <(find "$package" -type f -print0)
    echo "ok: all $count files in place"
}

# expect_menu_entry <desktop file> <program>: valid, and its Exec= starts the installed program
# (the format's quoting undone: string escapes, then the double quotes of an argument).
expect_menu_entry() {
    desktop-file-validate "$1" || fail "the installed menu entry is not valid"
    local exec
    exec=$(sed -n 's/^Exec=//p' "$1")
    exec=${exec//\\\\/\\}
    if [[ $exec == \"*\" ]]; then
        exec=${exec:1:-1}
        exec=$(sed -E 's/\\(["`$\\])/\1/g' <<< "$exec")
    fi
    [ "$exec" = "$2" ] || fail "the menu entry starts '$exec', not '$2'"
}

snapshot() {
    file_list "$1" > "$2"
}

case $case_name in
contents)
    [ -f "$package/INSTALL" ] || fail "the tarball has no INSTALL"
    # The installer knows its version and processor.
    help=$("$package/install.sh" --help)
    [ "${help%%$'\n'*}" = "Vireldo TZ7351 $version for Linux $processor" ] \
        || fail "install.sh --help does not name version $version and $processor"
    if [ -n "$deb" ]; then
        [ -f "$deb" ] || fail "no package $deb"
        unpack "$deb" "$scratch/root"
        (cd "$scratch/root/usr" && find . -type f ! -path './share/doc-base/*' -print0 | LC_ALL=C sort -z | xargs -0 md5sum) > "$scratch/deb.md5"
        (cd "$package" && find . -type f ! -path ./install.sh ! -path ./INSTALL -print0 | LC_ALL=C sort -z | xargs -0 md5sum) > "$scratch/tarball.md5"
        diff -u "$scratch/deb.md5" "$scratch/tarball.md5" >&2 || fail "the tarball's files differ from the package's (- .deb, + tarball)"
        echo "ok: the tarball holds the .deb's $(wc -l < "$scratch/tarball.md5") files, byte for byte, and its installer"
    fi
    tar -tvf "$tarball" | awk '$2 != "0/0" && $2 != "root/root" { bad = 1; print } END { exit bad }' \
        || fail "files in the tarball belong to another user than root"
    tar -tf "$tarball" | grep -v "^$name/" && fail "the tarball holds files outside $name/"
    echo "ok: one folder $name/, owned by root"
    ;;

options)
    fresh_home "$scratch/home of a user"
    snapshot "$HOME" "$scratch/before"
    # Each line: the arguments, as words.
    while IFS= read -r arguments; do
        eval "words=($arguments)"
        run_installer 2 "${words[@]}"
        grep -q "Try '" "$scratch/installer.log" || fail "install.sh $arguments: no hint at --help"
        echo "refused: install.sh $arguments"
    done <<'EOF'
--bogus
--system --bogus
install
--prefix /opt/vireldo
--uninstall --prefix /opt/vireldo
--system --prefix
--system --prefix relative/folder
--system --prefix ''
-x
--help-me
EOF
    run_installer 0 --help
    grep -q -- '--uninstall' "$scratch/installer.log" || fail "install.sh --help does not explain --uninstall"
    # Removing what was never installed is an error, and changes nothing either.
    run_installer 1 --uninstall
    snapshot "$HOME" "$scratch/after"
    diff -u "$scratch/before" "$scratch/after" >&2 || fail "a refused install.sh wrote into the home"
    echo "ok: wrong options refused and nothing written"
    ;;

user)
    # A name with the characters a menu entry's Exec= must quote and escape.
    fresh_home "$scratch/home of \"a\" \$user"
    # A home in use: another plug-in, a preset of the user's own, a menu folder with an entry.
    mkdir -p "$HOME/.vst3/Other Chorus.vst3/Contents" "$HOME/Documents/Orvane/Presets/VireldoTZ7351/My Presets" \
             "$HOME/.local/share/applications"
    echo other > "$HOME/.vst3/Other Chorus.vst3/Contents/file"
    cp "$package/share/vireldo-tz7351/presets/Factory/Vibrato.tzpr" "$HOME/Documents/Orvane/Presets/VireldoTZ7351/My Presets/Mine.tzpr"
    echo "[Desktop Entry]" > "$HOME/.local/share/applications/other.desktop"
    snapshot "$HOME" "$scratch/before"
    export PATH="/usr/bin:/bin"

    run_installer 0
    expect_installed "$HOME/.local/bin" "$HOME/.vst3" "$HOME/.lv2" "$HOME/.vst" "$HOME/.local/share"
    grep -q "not on your PATH" "$scratch/installer.log" || fail "install.sh did not say that ~/.local/bin is not on PATH"
    if [ "$arch" = amd64 ]; then
        [ "$("$HOME/.local/bin/tz7351-render" --version)" = "tz7351-render $version" ] || fail "the installed renderer does not run"
    fi
    snapshot "$HOME" "$scratch/installed"

    # Again over itself: the same files.
    run_installer 0
    snapshot "$HOME" "$scratch/installed-again"
    diff -u "$scratch/installed" "$scratch/installed-again" >&2 || fail "installing twice left other files"

    # Over an older version that had one file more: that file goes.
    older="$scratch/older version/$name"
    mkdir -p "$(dirname "$older")"
    cp -R "$package" "$older"
    echo "old" > "$older/share/vireldo-tz7351/presets/Factory/Retired Preset.tzpr"
    "$older/install.sh" "${installer[@]:1}" > "$scratch/older.log" 2>&1 || { cat "$scratch/older.log" >&2; fail "the older version did not install"; }
    [ -f "$HOME/.local/share/vireldo-tz7351/presets/Factory/Retired Preset.tzpr" ] || fail "the older version's extra file is missing"
    run_installer 0
    snapshot "$HOME" "$scratch/updated"
    diff -u "$scratch/installed" "$scratch/updated" >&2 || fail "the update left files of the older version"
    echo "ok: installing over an older version leaves exactly the new files"

    # The plug-in installed this way finds its presets and manual at its first window.
    if [ "$arch" = amd64 ]; then
        "$native_build/tools/plugin-host/vireldo-host" editor "$HOME/.vst3/Vireldo TZ7351.vst3" --out "$scratch/window.png" \
            --settle 200 > "$scratch/editor.log" 2>&1 || { cat "$scratch/editor.log" >&2; fail "the installed VST3's window did not open"; }
        user_presets="$HOME/Documents/Orvane/Presets/VireldoTZ7351/Factory"
        [ "$(find "$user_presets" -name '*.tzpr' | wc -l)" -eq 13 ] || fail "the first window did not install the 13 factory presets"
        [ -f "$HOME/Documents/Orvane/User Manuals/VireldoTZ7351 Manual.pdf" ] || fail "the first window did not install the manual"
        echo "ok: the installed plug-in's first window installed the 13 factory presets and the manual"
        snapshot "$HOME" "$scratch/opened"
    else
        cp "$scratch/installed" "$scratch/opened"
    fi

    # Out again with the copy the install left: the home as before, plus what the plug-in made for
    # the user (the presets and manual in Documents, its manifest, its settings): the user's.
    installed_copy="$HOME/.local/share/vireldo-tz7351/install.sh"
    [ -x "$installed_copy" ] || fail "the install left no $installed_copy"
    "$installed_copy" --uninstall > "$scratch/uninstall.log" 2>&1 || { cat "$scratch/uninstall.log" >&2; fail "--uninstall failed"; }
    snapshot "$HOME" "$scratch/after"
    LC_ALL=C comm -13 "$scratch/installed" "$scratch/opened" > "$scratch/made-by-plug-in"
    LC_ALL=C sort -u "$scratch/before" "$scratch/made-by-plug-in" > "$scratch/expected-after"
    diff -u "$scratch/expected-after" "$scratch/after" >&2 || fail "--uninstall left the home otherwise than before (- expected, + left)"
    cmp -s "$HOME/.vst3/Other Chorus.vst3/Contents/file" <(echo other) || fail "the other plug-in's file changed"
    echo "ok: --uninstall removed exactly what the install made; the user's files stay"
    run_installer 1 --uninstall

    # A bundle of the same name that another install left (scripts/run-demo.sh, an older version with
    # a file more) is replaced whole: no host finds the old file beside the new ones.
    stale="$HOME/.lv2/Vireldo TZ7351.lv2/retired.ttl"
    mkdir -p "$(dirname "$stale")"
    echo "old" > "$stale"
    run_installer 0
    [ ! -e "$stale" ] || fail "the install left an old file in the bundle it replaced"
    run_installer 0 --uninstall
    [ ! -e "$HOME/.lv2/Vireldo TZ7351.lv2" ] || fail "--uninstall left the replaced bundle"
    echo "ok: an earlier copy of a bundle is replaced whole and removed with the install"
    ;;

system)
    # A system install into a scratch root.
    prefix="$scratch/system root/usr/local"
    mkdir -p "$scratch/system root"
    snapshot "$scratch/system root" "$scratch/before"
    snapshot "$HOME" "$scratch/home-before"
    run_installer 0 --system --prefix "$prefix"
    expect_installed "$prefix/bin" "$prefix/lib/vst3" "$prefix/lib/lv2" "$prefix/lib/vst" "$prefix/share"
    [ "$(stat -c %a "$prefix/lib/vst3/Vireldo TZ7351.vst3/Contents/$vst3_folder/Vireldo TZ7351.so")" = 644 ] \
        || fail "the installed VST3 binary is not mode 644"
    run_installer 0 --system --prefix "$prefix/"
    "$prefix/share/vireldo-tz7351/install.sh" --uninstall --system --prefix "$prefix" > "$scratch/uninstall.log" 2>&1 \
        || { cat "$scratch/uninstall.log" >&2; fail "--uninstall --system failed"; }
    snapshot "$scratch/system root" "$scratch/after"
    diff -u "$scratch/before" "$scratch/after" >&2 || fail "--uninstall --system left files in the root"
    snapshot "$HOME" "$scratch/home-after"
    diff -u "$scratch/home-before" "$scratch/home-after" >&2 || fail "a system install wrote into the home"
    echo "ok: --system --prefix installs below the prefix and --uninstall removes all of it"

    # Someone who may not write there is told to be root, and nothing is written.
    locked="$scratch/locked root"
    mkdir -p "$locked"
    as_user=()
    if [ "$(id -u)" -eq 0 ]; then
        as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
        if ! "${as_user[@]}" test -x "$package/install.sh"; then
            echo "not checked: an unprivileged user cannot reach $package to run it"
            exit 0
        fi
    else
        chmod 555 "$locked"
    fi
    status=0
    HOME="$locked" "${as_user[@]}" "${installer[@]}" --system --prefix "$locked/usr/local" > "$scratch/locked.log" 2>&1 || status=$?
    chmod 755 "$locked"
    [ "$status" -eq 1 ] && grep -q "run it as root" "$scratch/locked.log" \
        || { cat "$scratch/locked.log" >&2; fail "--system where it may not write: exit $status, not 1 with a hint at root"; }
    [ -z "$(ls -A "$locked")" ] || fail "--system wrote where it may not"
    echo "ok: --system refuses a folder it may not write to, before writing anything"
    ;;

*)
    fail "unknown case '$case_name'"
    ;;
esac
