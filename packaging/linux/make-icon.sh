#!/usr/bin/env bash
# The application's icon, drawn from the plug-in's own pictures: the DEPTH knob at 60 % of its
# travel on the panel where the window shows it, at twice the size (the @2x pictures), cut square
# around the knob with its scale lamps, corners rounded. Written at the sizes given, e.g.
#
#   make-icon.sh <artwork folder> <hicolor folder> 48 128 256   ->  <hicolor>/<N>x<N>/apps/vireldo-tz7351.png
#
# The 256-pixel icon is scaled up from the 156-pixel cut; the smaller ones down. PNG time stamps are
# left out, so the same pictures give the same files.
set -euo pipefail

[ $# -ge 3 ] || { echo "usage: $0 <artwork folder> <hicolor folder> <size>..." >&2; exit 2; }
artwork=$1
hicolor=$2
shift 2

# The knob strip holds one 146 x 144 frame per position, top to bottom; the knob sits at (136, 450)
# on the double-size panel (the window's (68, 225)). The cut leaves out the DEPTH label below.
frame_width=146 frame_height=144 frames=101 frame=60
knob_x=136 knob_y=450
cut_size=156 cut_x=131 cut_y=439

strip="$artwork/knob_depth@2x.png"
[ "$(identify -format '%wx%h' "$strip")" = "${frame_width}x$((frame_height * frames))" ] \
    || { echo "$strip is not a strip of $frames frames of ${frame_width}x$frame_height" >&2; exit 1; }

cut=$(mktemp --suffix=.png)
trap 'rm -f "$cut"' EXIT
convert "$artwork/background@2x.png" \
        \( "$strip" -crop "${frame_width}x${frame_height}+0+$((frame_height * frame))" +repage \) \
        -geometry "+$knob_x+$knob_y" -composite \
        -crop "${cut_size}x${cut_size}+$cut_x+$cut_y" +repage "$cut"

for size in "$@"; do
    folder="$hicolor/${size}x${size}/apps"
    mkdir -p "$folder"
    radius=$((size * 5 / 32))
    convert "$cut" -filter Lanczos -resize "${size}x${size}" \
            \( -size "${size}x${size}" xc:none -fill white -draw "roundrectangle 0,0 $((size - 1)),$((size - 1)) $radius,$radius" \) \
            -alpha set -compose DstIn -composite \
            -strip -define png:exclude-chunks=date,time "$folder/vireldo-tz7351.png"
done
