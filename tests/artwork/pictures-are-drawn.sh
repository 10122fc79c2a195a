#!/usr/bin/env bash
# The committed pictures are the artwork program's drawing, pixel for pixel, however they have been
# recompressed since:   pictures-are-drawn.sh <vireldo_artwork> <artwork folder> <scratch folder>
set -euo pipefail

program=$1
committed=$2
scratch=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

rm -rf "$scratch"
mkdir -p "$scratch/home"
HOME="$scratch/home" "$program" "$scratch/drawn"
bash "$here/../../tools/artwork/same-pixels.sh" "$scratch/drawn" "$committed"
