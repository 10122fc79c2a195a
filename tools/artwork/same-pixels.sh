#!/usr/bin/env bash
# Two folders hold the same pictures, pixel for pixel:   same-pixels.sh <folder> <folder>
# Every PNG of one has a namesake in the other of the same size whose red, green, blue and alpha are
# equal in every pixel, as ImageMagick decodes them (whatever colour type or compression each file
# uses; the colour behind a fully transparent pixel is no part of what is drawn).
set -euo pipefail

first=$1
second=$2

names() {
    find "$1" -maxdepth 1 -name '*.png' -printf '%f\n' | LC_ALL=C sort
}

if ! diff <(names "$first") <(names "$second"); then
    echo "$first and $second hold different pictures (< only in the first, > only in the second)"
    exit 1
fi

status=0
while read -r name; do
    differing=$(compare -metric AE "$first/$name" "$second/$name" null: 2>&1) || true
    if [ "$differing" != 0 ]; then
        echo "$name: $differing"
        status=1
    fi
done < <(names "$first")

[ $status -eq 0 ] && echo "$(names "$first" | wc -l) pictures with the same pixels in $first and $second"
exit $status
