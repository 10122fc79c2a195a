# Shared by the Windows tests: running a Windows program under Wine, and the Linux build they are
# held against. Sourced, not run.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# win <program.exe> [arguments...]: runs it under Wine in the build's prefix (cmake/wine-run.sh),
# in the current folder; Linux paths in the arguments work (Wine shows / as drive Z:).
win() {
    "$wine_run" "$wine_prefix" "$@"
}

# The Windows programs print with CR LF line ends.
without_cr() {
    tr -d '\r'
}

need_programs() {
    local program
    for program in "$@"; do
        [ -e "$program" ] || fail "missing: $program (build it first)"
    done
}

# find_preset_folder <vireldo-presets.exe>: the plug-in's preset folder as Windows gives it, in
# preset_folder, and where that is on this system, every link followed, in unix_presets.
find_preset_folder() {
    local folders
    folders=$(win "$1" folders | without_cr)
    preset_folder=$(sed -n 's/^presets\t//p' <<< "$folders")
    unix_presets=$(win winepath -u "$preset_folder" | without_cr)
    unix_presets=$(realpath -m -- "$unix_presets")
}

# inside_folder <folder> <path>: whether the path, with every link in it followed, lies inside the
# folder.
inside_folder() {
    case "$(realpath -m -- "$2")/" in "$(realpath -m -- "$1")"/?*) return 0 ;; esac
    return 1
}
