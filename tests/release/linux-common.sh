# Shared by the tests of the Linux packages and tarballs: failing and skipping, the names that
# depend on the processor, a scratch folder and home per test, unpacking a package. Sourced, not run.
set -euo pipefail
shopt -s inherit_errexit

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# ctest counts exit status 77 as skipped (SKIP_RETURN_CODE).
skip() {
    echo "SKIP: $*"
    exit 77
}

# Sets processor (uname -m's name) and vst3_folder (the VST3 bundle's binary folder) for a Debian
# architecture.
set_architecture() {
    arch=$1
    case $arch in
        amd64) processor=x86_64 machine_type="x86-64" ;;
        arm64) processor=aarch64 machine_type="ARM aarch64" ;;
        *)     fail "unknown architecture '$arch'" ;;
    esac
    vst3_folder="$processor-linux"
}

# require_artefact <file>: an x86-64 artefact must be there; an arm64 one is made only where the
# aarch64 cross build was (scripts/build-arm64.sh, then scripts/package-linux.sh arm64).
require_artefact() {
    [ -f "$1" ] && return 0
    [ "$arch" = arm64 ] && skip "no arm64 artefact $1 (scripts/package-linux.sh arm64 makes it from the aarch64 build)"
    fail "no artefact $1 (scripts/package-linux.sh $arch makes it)"
}

# fresh_scratch <folder>: the test's own empty folder (left after the run for a look, emptied at the
# next), with an empty home in it for every program the test starts.
fresh_scratch() {
    rm -rf "$1"
    mkdir -p "$1"
    scratch=$(realpath "$1")
    fresh_home "$scratch/home"
}

# fresh_home <folder>: HOME for what runs next, with none of the user's XDG folders.
fresh_home() {
    mkdir -p "$1"
    HOME=$(realpath "$1")
    export HOME
    unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_DATA_DIRS XDG_DOCUMENTS_DIR XDG_CACHE_HOME
}

# unpack <deb> <root>: the package's files below root, as dpkg would install them (no scripts run,
# nothing installed).
unpack() {
    rm -rf "$2"
    mkdir -p "$2"
    dpkg-deb -x "$1" "$2"
}

# elf_files <folder>: every ELF file below the folder, NUL-separated, in a fixed order.
elf_files() {
    local file
    while IFS= read -r -d '' file; do
        [ "$(head -c 4 "$file" | od -An -tx1 | tr -d ' ')" = 7f454c46 ] && printf '%s\0' "$file"
    done < <(find "$1" -type f -print0 | LC_ALL=C sort -z)
    return 0
}

# The factory presets' names, from the table they are made from.
factory_preset_names() {
    grep -v '^#' "$1/resources/presets/factory.csv" | tail -n +2 | cut -d, -f1
}

# file_list <folder>: every file, link and folder below it with its type, one a line, sorted.
file_list() {
    (cd "$1" && find . -mindepth 1 -printf '%y %p\n' | LC_ALL=C sort)
}
