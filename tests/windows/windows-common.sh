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
