# Shared by the shell tests that run the built LV2 in a Debian LV2 host program (jalv, lv2apply, lv2file).
#
#   start_lv2_host_test <LV2 folder holding the built bundle> <work folder> <program>...
#
# Exits 77 (skipped) when one of the programs is not installed. Otherwise empties the work folder and
# gives the host a scratch HOME inside it, and the build's own LV2 folder as its only LV2 path (a copy in
# ~/.lv2 would shadow the bundle just built).
start_lv2_host_test() {
    local lv2_folder="$1" work="$2" program
    shift 2
    for program in "$@"; do
        if ! command -v "$program" > /dev/null; then
            echo "$program is not installed (scripts/install-deps.sh): skipped"
            exit 77
        fi
    done

    rm -rf "$work"
    mkdir -p "$work/home"
    export HOME="$work/home" LV2_PATH="$lv2_folder"
}
