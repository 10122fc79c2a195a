#!/usr/bin/env bash
# The plug-in in a real DAW: Ardour 7 run headless (ardour7-lua with its Dummy audio backend).
#
#   --check session    a take on a stereo track replaced by a known signal, the built plug-in
#                      inserted, its parameters set through Ardour's controls, a 32-bit float
#                      export, save, reopen, a second export: the two exports are identical,
#                      differ from the dry signal and equal an offline render with the settings
#   --check type-step  the same session with a "chorusType" automation step (the LV2's "Type"
#                      port): in the export the new model comes in 50 ms of audio after the step, as
#                      in real-time playback
#   For the LV2 the session check also reads Ardour's generic controls: the plug-in's defaults right
#   after it is added, the values set, the same after the session reopens, and a factory preset's
#   values after Ardour loads it.
#
# Options: --format VST3|LV2, --vst3 <bundle>, --lv2 <bundle>, --host <vireldo-host>,
# --renderer <tz7351-render> (used for the reference where it has been built), --audio-check
# <daw-audio-check>, --work <scratch folder>. Exits 77 (skipped) without Ardour.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
format=VST3 check=session vst3="" lv2="" host="" renderer="" audio_check="" work=""
while [ $# -gt 0 ]; do
    case "$1" in
        --format) format="$2" ;;
        --check) check="$2" ;;
        --vst3) vst3="$2" ;;
        --lv2) lv2="$2" ;;
        --host) host="$2" ;;
        --renderer) renderer="$2" ;;
        --audio-check) audio_check="$2" ;;
        --work) work="$2" ;;
        *) echo "unknown option $1" >&2; exit 2 ;;
    esac
    shift 2
done

scanner=/usr/lib/ardour7/ardour-vst3-scanner
if ! command -v ardour7-lua > /dev/null || [ ! -x "$scanner" ]; then
    echo "Ardour 7 (ardour7-lua, $scanner) is not installed: skipped"
    exit 77
fi

rate=48000
take_samples=$((rate * 3))
# The settings, as normalised values of the parameters the plug-in shows: the Dimension model,
# stereo spread, a faster and deeper sweep than the defaults. The offline reference takes these.
settings=(chorusType=0.5 stereo=1 rate=0.35 depth=0.6 mix=0.6 level=0.45)
# The same settings on the LV2's control ports, in the window's units (the rate is 0.35 on the rate
# knob's curve, in Hz); and the type step's ends.
lv2_settings=("Type=2" "Stereo=1" "Rate=0.913884163" "Depth=6" "Mix=6" "Level=4.5")
lv2_defaults=("Effect On=1" "Type=1" "Rate=0.352056205" "Note Value=3" "Depth=2" "Mix=5" "Level=5" "Stereo=0" "Sync=0")
# The factory preset loaded through Ardour, and what it sets (resources/presets/factory.csv).
lv2_preset="Slow Synced Swirl"
lv2_preset_values=("Effect On=1" "Type=3" "Note Value=2" "Sync=1" "Depth=7" "Mix=5" "Level=5" "Stereo=1")
step_at=$rate               # the type step, in samples from the session start
switch_delay_ms=50

# Ardour's engine period and export pre-roll (set by the Lua script). Before an export Ardour resets
# the plug-ins (transport stop) and runs silence through them: the pre-roll in whole periods, after
# a few periods of the idle engine (timing: 1 to 4 measured on Ardour 7.3). The offline reference
# hears the same silence first (daw-audio-check finds how many idle periods there were).
export VIRELDO_ARDOUR_BLOCK=1024 VIRELDO_ARDOUR_PREROLL_MS=500
period=$VIRELDO_ARDOUR_BLOCK
preroll_samples=$(( (rate * VIRELDO_ARDOUR_PREROLL_MS / 1000 + period - 1) / period * period ))

rm -rf "$work"
mkdir -p "$work"
work="$(cd "$work" && pwd)"   # Ardour needs absolute session paths
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$XDG_CONFIG_HOME/ardour7/export" "$HOME/.vst3" "$HOME/.lv2"
cp "$here/float-no-dither.format" "$here/float-no-dither.preset" "$XDG_CONFIG_HOME/ardour7/export/"

# Ardour trusts a VST3 scan result only when it is newer than the module (in whole seconds):
# copies keep their times, and the scanner runs on the copy.
cp -a "$vst3" "$HOME/.vst3/"
cp -a "$lv2" "$HOME/.lv2/"
installed_vst3="$HOME/.vst3/$(basename "$vst3")"
sleep 1
LD_LIBRARY_PATH=/usr/lib/ardour7 timeout -k 5 60 "$scanner" -q -f "$installed_vst3" > "$work/scan.log" 2>&1 \
    || { cat "$work/scan.log"; echo "FAIL: Ardour's VST3 scanner rejects $installed_vst3"; exit 1; }

plugin_name="$(basename "$vst3" .vst3)"

# One step of the Lua script per Ardour run, each bounded in time; the log survives a crash.
ardour() {
    local log="$1"
    shift
    timeout -k 10 180 stdbuf -oL ardour7-lua "$here/ardour-session.lua" "$@" > "$log" 2>&1
}

show_log() {
    echo "---- $1"
    grep -E "^@|rror|ssert|egmentation|bort" "$1" | head -n 40 || true
}

# Ardour 7.3 now and then corrupts its heap as an export ends (abort or segfault after the file is
# complete, also with no plug-in): a step is tried up to three times and only a complete export
# counts. A failure the script itself reports ("@error") is not retried; a take the real-time
# recording spoilt ("@retake") is.
complete() { "$audio_check" complete "$1" "$rate" "$take_samples" > /dev/null 2>&1; }
script_failed() { grep -q "^@error" "$1" && show_log "$1"; }

echo "== Session with a take on a stereo track"
session="$work/session"
for attempt in 1 2 3; do
    rm -rf "$session"
    ardour "$work/create.log" create "$session" take "$rate" "$take_samples" || true
    grep -q "^@take " "$work/create.log" && break
    script_failed "$work/create.log" && exit 1
    show_log "$work/create.log"
done
read -r _ length left right < <(grep "^@take " "$work/create.log") \
    || { echo "FAIL: no take recorded"; exit 1; }
take_samples="$length"

# Ardour has no headless import: the recorded sources become the known signal.
"$audio_check" signal "$rate" "$length" "$preroll_samples" "$period" "$work/signal"
cp "$work/signal/left.wav" "$left"
cp "$work/signal/right.wav" "$right"
cp -a "$session" "$work/session.recorded"

insert_and_export() {   # <export.wav> <setting>...
    local file="$1"
    shift
    for attempt in 1 2 3; do
        rm -rf "$session" "$file"
        cp -a "$work/session.recorded" "$session"
        ardour "$work/insert.log" insert "$session" take "$format" "$plugin_name" "$file" "$length" "$@" || true
        grep -q "^@saved" "$work/insert.log" && complete "$file" && return 0
        script_failed "$work/insert.log" && return 1
        show_log "$work/insert.log"
    done
    echo "FAIL: no complete export with the plug-in inserted"
    return 1
}

export_again() {   # <export.wav>
    for attempt in 1 2 3; do
        rm -f "$1"
        ardour "$work/export.log" export "$session" take "$1" "$length" || true
        complete "$1" && return 0
        script_failed "$work/export.log" && return 1
        show_log "$work/export.log"
    done
    echo "FAIL: no complete export of the reopened session"
    return 1
}

# The offline render the exports are judged against: the offline renderer where it is built,
# otherwise the product's host program running the same processor from the VST3 bundle, on what
# the plug-in hears in the export, pre-roll first: one render for each possible number of idle
# periods (see daw-audio-check).
render_reference() {   # <output name> <setting>...
    local output="$1"
    shift
    local normalised=()
    for setting in "$@"; do normalised+=(--set "$setting"); done
    for played in "$work"/signal/played-*.wav; do
        if [ -x "$renderer" ]; then
            "$renderer" --quiet --force "${normalised[@]}" "$played" -o "$work/$output-${played##*-}" > /dev/null
        else
            "$host" render "$vst3" --rate "$rate" --in "$played" --out "$work/$output-${played##*-}" "$@" > /dev/null
        fi
    done
}
renders() { ls "$work/$1"-*.wav; }

idle_periods() { grep "^@idle-periods" "$1" | cut -d' ' -f2; }

status=0
expect() { "$audio_check" "$@" || status=1; }

# What Ardour's generic controls read at a moment the Lua script reported ("@control <when> <name> <value>").
source "$here/../support/expect-values.sh"
control_log="" control_when=""
reported_value() { grep "^@control $control_when $1 " "$control_log" | sed "s/^@control $control_when $1 //" | head -n 1; }
expect_controls() {   # <log> <when> <name=value>...
    control_log="$1" control_when="$2"
    shift 2
    expect_values "Ardour's controls, $control_when" reported_value "$@"
}

load_preset() {   # <preset label>
    for attempt in 1 2 3; do
        ardour "$work/preset.log" preset "$session" take "$1" || true
        grep -q "^@control preset " "$work/preset.log" && return 0
        script_failed "$work/preset.log" && return 1
        show_log "$work/preset.log"
    done
    echo "FAIL: Ardour did not load the preset $1"
    return 1
}

# The values the Lua script sets: normalised for the VST3, the control ports' own units for the LV2.
if [ "$format" = LV2 ]; then
    session_settings=("${lv2_settings[@]}")
    step_settings=("${lv2_settings[@]/Type=2/Type=1}" "Type@$step_at=3")
else
    session_settings=("${settings[@]}")
    step_settings=("${settings[@]/chorusType=0.5/chorusType=0}" "chorusType@$step_at=1")
fi

case "$check" in
    session)
        echo "== $format: insert, set ${session_settings[*]}, export, save, reopen, export"
        insert_and_export "$work/first.wav" "${session_settings[@]}"
        show_log "$work/insert.log"
        export_again "$work/second.wav"
        render_reference reference "${settings[@]}"

        if [ "$format" = LV2 ]; then
            echo "== $format: Ardour's generic controls read what the plug-in holds"
            expect_controls "$work/insert.log" added "${lv2_defaults[@]}"
            expect_controls "$work/insert.log" set "${lv2_settings[@]}"
            expect_controls "$work/export.log" reopened "${lv2_settings[@]}"
            load_preset "$lv2_preset" || status=1
            expect_controls "$work/preset.log" preset "${lv2_preset_values[@]}"
        fi

        expect differs "$work/first.wav" "$work/signal/dry.wav" 0.01
        matched=0
        for export in first second; do
            "$audio_check" matches "$work/$export.wav" "$preroll_samples" "$period" 1e-6 $(renders reference) \
                > "$work/$export.match" && matched=$((matched + 1))
            grep -v "^@" "$work/$export.match"
        done
        [ "$matched" -eq 2 ] || status=1
        # Identical exports need the same pre-roll: Ardour's idle periods before it are timing.
        if [ "$(idle_periods "$work/first.match")" = "$(idle_periods "$work/second.match")" ]; then
            expect same "$work/first.wav" "$work/second.wav" 0
        elif [ "$matched" -eq 2 ]; then
            echo "note: Ardour ran $(idle_periods "$work/first.match") and $(idle_periods "$work/second.match") idle periods" \
                 "before the two exports; each equals the offline render after its own pre-roll"
        fi
        ;;
    type-step)
        echo "== $format: chorusType from Type 1 to Type 3 at sample $step_at"
        insert_and_export "$work/step.wav" "${step_settings[@]}"
        show_log "$work/insert.log"
        render_reference type1 "${settings[@]/chorusType=0.5/chorusType=0}"

        expect switch "$work/step.wav" "$preroll_samples" "$period" "$step_at" "$switch_delay_ms" $(renders type1)
        ;;
    *)
        echo "unknown check $check" >&2
        exit 2
        ;;
esac

exit "$status"
