#!/usr/bin/env bash
# A Windows library build whose apt fails (no network, a mirror down) must stop with apt's message
# and leave nothing a later run trusts: no "lists fetched" stamp, no library stamp. The next run with
# a working apt then fetches the lists and builds from the unpacked source folder. apt-get and cmake
# are stand-ins first on PATH: apt-get fails for what needs the network and, working, hands out a
# source package only once the lists were fetched (as apt does); cmake notes the source folder.
#
#   failed-apt.sh LIBRARY_SCRIPT WORK_DIR
#   (LIBRARY_SCRIPT: the file that defines build_library, scripts/windows-libraries.sh)
set -euo pipefail

library_script=$(realpath "$1")
work=$2
rm -rf "$work"
mkdir -p "$work/bin" "$work/home" "$work/stub"
work=$(realpath "$work")
export HOME="$work/home" STUB_STATE="$work/stub"

cat > "$work/bin/apt-get" <<'EOF'
#!/usr/bin/env bash
# apt-get's command is its first word that is neither an option nor an option's value.
words=("$@") command= argument=
for ((i = 0; i < ${#words[@]}; i++)); do
    case ${words[i]} in
        -o|-c|-t) ((i += 1)) ;;
        -*) ;;
        *) if [ -z "$command" ]; then command=${words[i]}; else argument=${words[i]}; break; fi ;;
    esac
done
echo "$command $argument" >> "$STUB_STATE/calls"
case $command in
    update|source|install|download) ;;
    *) exec /usr/bin/apt-get "$@" ;;   # reads the local set-up only
esac
if [ "$STUB_APT" = fail ]; then
    echo "E: Failed to fetch http://deb.debian.org/debian/dists/bookworm/InRelease  Temporary failure resolving 'deb.debian.org' (stand-in)" >&2
    exit 100
fi
case $command in
    update) touch "$STUB_STATE/lists-fetched" ;;
    source)
        [ -f "$STUB_STATE/lists-fetched" ] || { echo "E: Unable to find a source package for $argument" >&2; exit 100; }
        mkdir "${argument%%/*}-1.0" && touch "${argument%%/*}_1.0.dsc" ;;
esac
EOF
cat > "$work/bin/cmake" <<'EOF'
#!/usr/bin/env bash
while [ $# -gt 0 ]; do
    [ "$1" = -S ] && echo "$2" >> "$STUB_STATE/cmake-sources"
    shift
done
exit 0
EOF
chmod +x "$work/bin/apt-get" "$work/bin/cmake"

libraries_dir="$work/third-party"
failed=0
check() {
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failed=1; fi
}

# One run of the build script's library step, as scripts/build-windows.sh runs it (set -e, the
# library step called plainly), for one package.
run_build() {
    local mode=$1 package=$2
    : > "$STUB_STATE/calls"
    STUB_APT=$mode PATH="$work/bin:$PATH" bash -c '
        set -euo pipefail
        libraries_dir=$1 toolchain=/dev/null jobs=1
        source "$2"
        mkdir -p "$libraries_dir/prefix"
        build_library "$3" -DSOME_OPTION=ON
        echo "build step finished"' run-build "$libraries_dir" "$library_script" "$package" > "$work/output" 2>&1
}

echo "== apt fails"
status=0
run_build fail libpng1.6 || status=$?
cat "$work/output"
check "the script stops non-zero" test "$status" -ne 0
check "the script stops before the build" bash -c '! grep -q "build step finished" "$1" && [ ! -e "$2" ]' - \
    "$work/output" "$STUB_STATE/cmake-sources"
check "apt's message is shown" grep -q "Temporary failure resolving 'deb.debian.org'" "$work/output"
check "no stamp for the lists" test ! -e "$libraries_dir/apt/updated"
check "no stamp for the library" test ! -e "$libraries_dir/prefix/.libpng1.6"

echo "== apt works again"
status=0
run_build work libpng1.6 || status=$?
cat "$work/output"
expected_source="$libraries_dir/source/libpng1.6/libpng1.6-1.0"
check "the script succeeds" test "$status" -eq 0
check "the lists are fetched again" grep -qx "update " "$STUB_STATE/calls"
check "the build gets the unpacked source folder" grep -qxF -- "$expected_source" "$STUB_STATE/cmake-sources"
check "the library's stamp names that folder" grep -qxF -- "$expected_source" "$libraries_dir/prefix/.libpng1.6"

echo "== the next library"
status=0
run_build work libjpeg-turbo || status=$?
cat "$work/output"
check "the script succeeds" test "$status" -eq 0
check "the lists fetched before are used" bash -c '! grep -q "^update" "$1"' - "$STUB_STATE/calls"
check "the build gets its own source folder" \
    grep -qxF -- "$libraries_dir/source/libjpeg-turbo/libjpeg-turbo-1.0" "$STUB_STATE/cmake-sources"

exit "$failed"
