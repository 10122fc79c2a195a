#!/usr/bin/env bash
# Recompresses the pictures of a folder losslessly with zopflipng (Debian package zopfli):
#   recompress.sh <folder>
# The pictures are recompressed into a scratch folder and replace the originals only once every one
# has been found to have the same pixels (same-pixels.sh); a file stays as it is where the new one is
# no smaller. Equal pictures stay equal files (zopflipng gives equal input equal output), so the
# build still embeds them once.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
folder=$1
jobs="${VIRELDO_JOBS:-$(nproc 2>/dev/null || echo 2)}"

command -v zopflipng > /dev/null || { echo "zopflipng is missing (Debian package zopfli)" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export scratch

# Without its lossy options zopflipng keeps every pixel, the colour behind transparent ones too; it
# only chooses the colour type, the line filters and the deflate stream.
find "$folder" -maxdepth 1 -name '*.png' -print0 \
    | xargs -0 -n 1 -P "$jobs" sh -c 'zopflipng -y "$1" "$scratch/${1##*/}" > /dev/null' recompress

bash "$here/same-pixels.sh" "$folder" "$scratch"

before=0
after=0
for recompressed in "$scratch"/*.png; do
    original="$folder/${recompressed##*/}"
    old_size=$(stat -c %s "$original")
    new_size=$(stat -c %s "$recompressed")
    if [ "$new_size" -lt "$old_size" ]; then
        mv "$recompressed" "$original"
    else
        new_size=$old_size
    fi
    before=$((before + old_size))
    after=$((after + new_size))
done
echo "Recompressed $folder: $before bytes before, $after after"
