#!/usr/bin/env bash
# The built LV2 in the two Debian hosts that offer a plug-in no host features at all (no URID map, no
# options, no block-length bound) and connect no atom port: lv2apply (lilv-utils) and lv2file. Each renders
# the demo clip with a table of settings given to the control ports; the result must equal tz7351-render's
# with the same settings (its options take the window's units, as the ports do) sample for sample. lv2file
# also plays blocks of other lengths, some longer than the plug-in prepares for without a bound.
#
#   lv2-featureless-hosts.sh <LV2 folder holding the built bundle> <plug-in URI> <tz7351-render>
#                            <vireldo-demo-clip> <daw-audio-check> <work folder>
# Exits 77 (skipped) where lv2apply or lv2file is missing.
set -euo pipefail

lv2_folder="$1" uri="$2" renderer="$3" demo_clip="$4" audio_check="$5" work="$6"
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/../support/lv2-host-test.sh"
start_lv2_host_test "$lv2_folder" "$work" lv2apply lv2file

clip="$work/clip.wav"
"$demo_clip" "$clip"

# One row: a name, the lv2file block length ("-" for its default), the ports as symbol=value, "--", and the
# renderer's options. Neither host reports a tempo, so a synced rate runs at the plug-in's 120 beats per
# minute, the renderer's default.
rows=(
    "Type 1, free rate|-|chorusType=1 rate=0.8 depth=4 mix=5|--type 1 --rate-hz 0.8 --depth 4 --mix 5"
    "Type 2, stereo|1|chorusType=2 rate=1.2 depth=6 mix=6 level=4.5 stereo=1|--type 2 --rate-hz 1.2 --depth 6 --mix 6 --level 4.5 --stereo on"
    "Type 3, stereo, slowest rate|333|chorusType=3 rate=0.01 depth=9 mix=7 stereo=1|--type 3 --rate-hz 0.01 --depth 9 --mix 7 --stereo on"
    "Type 3, synced to 1/4|8193|chorusType=3 sync=1 rateSync=8 depth=5|--type 3 --sync 1/4 --bpm 120 --depth 5"
    "Type 2, fastest rate, wet only|100000|chorusType=2 rate=20 depth=10 mix=10 stereo=1|--type 2 --rate-hz 20 --depth 10 --mix 10 --stereo on"
    "effect off|4096|onBypass=0 chorusType=2 depth=8|--off --type 2 --depth 8"
)

status=0
check() {   # <what> <daw-audio-check arguments>...
    local what="$1"
    shift
    if ! "$audio_check" "$@" > "$work/check.log"; then
        echo "FAIL: $what: $(cat "$work/check.log")"
        status=1
    fi
}

"$renderer" --quiet --force "$clip" -o "$work/defaults.wav" --channels 2

for row in "${rows[@]}"; do
    IFS='|' read -r name block ports options <<< "$row"
    echo "== $name"
    read -r -a renderer_options <<< "$options"
    "$renderer" --quiet --force "$clip" -o "$work/rendered.wav" --channels 2 "${renderer_options[@]}"

    lv2apply_options=() lv2file_options=()
    for port in $ports; do
        lv2apply_options+=(-c "${port%%=*}" "${port#*=}")
        lv2file_options+=(-p "${port%%=*}:${port#*=}")
    done
    if [ "$block" != "-" ]; then lv2file_options+=(-b "$block"); fi

    rm -f "$work/lv2apply.wav" "$work/lv2file.wav"
    if ! lv2apply -i "$clip" -o "$work/lv2apply.wav" "${lv2apply_options[@]}" "$uri" > "$work/lv2apply.log" 2>&1; then
        cat "$work/lv2apply.log"
        echo "FAIL: lv2apply did not render with $name"
        status=1
    else
        check "lv2apply, $name" same "$work/lv2apply.wav" "$work/rendered.wav" 0
    fi

    # The mono clip into both of the plug-in's inputs, as lv2apply feeds it.
    if ! lv2file -i "$clip" -o "$work/lv2file.wav" -c 1:audio_in_1 -c 1:audio_in_2 "${lv2file_options[@]}" "$uri" \
            > "$work/lv2file.log" 2>&1; then
        cat "$work/lv2file.log"
        echo "FAIL: lv2file did not render with $name"
        status=1
    else
        check "lv2file, $name" same "$work/lv2file.wav" "$work/rendered.wav" 0
    fi

    check "$name is heard" differs "$work/rendered.wav" "$work/defaults.wav" 0.01
done

[ "$status" -eq 0 ] && echo "lv2apply and lv2file render as tz7351-render does"
exit "$status"
