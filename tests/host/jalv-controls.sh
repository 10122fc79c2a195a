#!/usr/bin/env bash
# The built LV2 in jalv, Debian's console LV2 host, which drives plug-ins through control ports only, under
# a JACK server with its dummy driver (no sound card):
#   - started with -c settings for all nine ports, it loads the plug-in and its "controls" listing shows
#     every port by symbol with the value set;
#   - a factory preset chosen from its "presets" list sets every port to the preset's value.
#
#   jalv-controls.sh <LV2 folder holding the built bundle> <plug-in URI> <work folder>
# Exits 77 (skipped) where jalv or jackd is missing or the JACK server cannot start.
set -euo pipefail

lv2_folder="$1" uri="$2" work="$3"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/lv2-host-test.sh"
start_lv2_host_test "$lv2_folder" "$work" jalv jackd jack_wait
# A server of this test's own: other tests or a user's JACK are left alone.
export JACK_DEFAULT_SERVER="vireldo-jalv-$$" JACK_NO_AUDIO_RESERVATION=1

jackd --no-realtime -d dummy -r 48000 -p 512 > "$work/jackd.log" 2>&1 &
jackd_pid=$!
trap 'kill "$jackd_pid" 2> /dev/null || true; wait "$jackd_pid" 2> /dev/null || true' EXIT

if ! timeout 10 jack_wait -w -t 10 > /dev/null 2>&1; then
    cat "$work/jackd.log"
    echo "the JACK server (dummy driver) does not start here: skipped"
    exit 77
fi

# jalv reads console commands from its input; each answer is given time before the next command.
run_jalv() {   # <log> <command>... -- <jalv option>...
    local log="$1"
    shift
    local commands=()
    while [ "$1" != "--" ]; do commands+=("$1"); shift; done
    shift
    { sleep 2; for command in "${commands[@]}"; do printf '%s\n' "$command"; sleep 1; done; } \
        | timeout -k 5 30 jalv "$@" "$uri" > "$log" 2>&1 || true
}

# The last answer with "symbol = value" lines (each answer follows a "> " prompt; the last prompt has none).
last_listing() {
    awk '/^> / { if (block ~ / = /) last = block; block = ""; sub (/^> /, "") }
         { block = block $0 "\n" }
         END { if (block ~ / = /) last = block; printf "%s", last }' "$1"
}

status=0
source "$here/../support/expect-values.sh"

listing=""
listed_value() { printf '%s\n' "$listing" | sed -n "s/^$1 = //p" | head -n 1; }
expect_controls() {   # <log> <what> symbol=value...
    listing="$(last_listing "$1")"
    local what="$2"
    shift 2
    expect_values "jalv, $what" listed_value "$@"
}

echo "== jalv with every port set on its command line"
settings=(onBypass=0 chorusType=3 rate=1.25 rateSync=10 depth=6.5 mix=7 level=4.5 stereo=1 sync=1)
options=()
for setting in "${settings[@]}"; do options+=(-c "$setting"); done
run_jalv "$work/controls.log" controls -- "${options[@]}"
if ! grep -q "^Plugin: *$uri" "$work/controls.log"; then
    cat "$work/controls.log"
    echo "FAIL: jalv did not load $uri"
    exit 1
fi
expect_controls "$work/controls.log" "command line" "${settings[@]}"

echo "== jalv loading the factory preset \"Slow Synced Swirl\""
run_jalv "$work/preset.log" presets "preset $uri:preset-slow-synced-swirl" controls -- -c depth=1
grep -q "(Slow Synced Swirl)" "$work/preset.log" || { echo "FAIL: the preset list lacks Slow Synced Swirl"; status=1; }
# Type 3, synced to 2/1 (note value 2), depth 7, mix 5, level 5, stereo on, the effect on.
expect_controls "$work/preset.log" "preset" onBypass=1 chorusType=3 rateSync=2 depth=7 mix=5 level=5 stereo=1 sync=1

[ "$status" -eq 0 ] && echo "jalv shows every port as set"
exit "$status"
