#!/usr/bin/env bash
# The binaries that show the window carry each distinct picture of the artwork folder once, the
# offline programs none:
#   pictures-in-binaries.sh <artwork folder> <binary with the window>... --without <binary>...
# An embedded picture is found by the signature every PNG file starts with.
set -euo pipefail

folder=$1
shift
distinct=$(md5sum "$folder"/*.png | cut -d' ' -f1 | sort -u | wc -l)

pictures_in() {
    { LC_ALL=C grep -a -o $'\x89PNG\r' "$1" || true; } | wc -l
}

expected=$distinct
status=0
for binary in "$@"; do
    if [ "$binary" = --without ]; then
        expected=0
        continue
    fi
    found=$(pictures_in "$binary")
    echo "$found pictures in $binary (expected $expected)"
    [ "$found" -eq "$expected" ] || status=1
done
exit $status
