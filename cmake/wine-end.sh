#!/usr/bin/env bash
# Ends what cmake/wine-run.sh started for one prefix: Wine's server, the programs it keeps running
# (services, device manager, ...), the watcher waiting for the server and the prefix's virtual
# display. Returns once none of them is left; the next wine-run.sh starts them again.
#
#   wine-end.sh <prefix folder>           end them
#   wine-end.sh --check <prefix folder>   list those still running, and fail if there are any
set -euo pipefail
check_only=""
if [ "${1:-}" = --check ]; then
    check_only=yes
    shift
fi
[ $# -eq 1 ] || { echo "usage: $0 [--check] <prefix folder>" >&2; exit 2; }
given=$1
prefix=$(realpath -m -- "$given")
wineserver=/usr/lib/wine/wineserver64
# The programs this script runs must not look like the prefix's own.
unset WINEPREFIX

# This script and the shells that started it, which may carry the same WINEPREFIX.
own=" $$ "
pid=$PPID
while [ "$pid" -gt 1 ]; do
    own+="$pid "
    pid=$(sed 's/^.*) //' "/proc/$pid/stat" 2> /dev/null | cut -d ' ' -f 2) || break
    [ -n "$pid" ] || break
done

# The prefix's processes, in `left`. Every process wine-run.sh starts (the watcher and Xvfb too)
# has the prefix in its environment; so has the display's, which the prefix's display file names.
# Filtered here, in the script's own shell: the subshells that did the looking have ended by then.
find_prefix_processes() {
    local candidates file pid
    candidates=$(grep -l -z -x -F -e "WINEPREFIX=$given" -e "WINEPREFIX=$prefix" /proc/[0-9]*/environ 2> /dev/null \
                     | sed 's|^/proc/\([0-9]*\)/environ$|\1|' || true)
    for file in "$given.display" "$prefix.display"; do
        pid=""
        if [ -f "$file" ]; then read -r _ pid < "$file" || true; fi
        # Only while that process is still the display: a stale file's number may have been reused.
        [ -n "$pid" ] && [ "$(cat "/proc/$pid/comm" 2> /dev/null)" = Xvfb ] && candidates+=$'\n'"$pid"
    done
    left=()
    for pid in $(sort -u -n <<< "$candidates"); do
        case "$own" in *" $pid "*) continue ;; esac
        kill -0 "$pid" 2> /dev/null && left+=("$pid")
    done
    return 0
}

describe() {
    local pid
    for pid in "$@"; do
        echo "  $pid $(tr '\0' ' ' < "/proc/$pid/cmdline" 2> /dev/null)"
    done
}

# Waits up to the given seconds for the prefix's processes to be gone.
gone_within() {
    local deadline=$((SECONDS + $1))
    while find_prefix_processes && [ ${#left[@]} -gt 0 ]; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

if [ -n "$check_only" ]; then
    find_prefix_processes
    [ ${#left[@]} -eq 0 ] && exit 0
    echo "still running for the Wine prefix $prefix:" >&2
    describe "${left[@]}" >&2
    exit 1
fi

# Once ended, they are init's to reap, which may take a moment: until then they still show, as
# <defunct>. Waited for a while, then left to init.
reaped_within() {
    local deadline=$((SECONDS + $1)) pid
    for pid in "${ended[@]}"; do
        while [ -e "/proc/$pid" ] && [ "$SECONDS" -lt "$deadline" ]; do
            sleep 0.1
        done
    done
}

find_prefix_processes
ended=("${left[@]}")
if [ -d "$prefix" ]; then
    # The server takes its programs with it; the watcher then ends the display.
    WINEPREFIX="$prefix" "$wineserver" -k > /dev/null 2>&1 < /dev/null || true
    WINEPREFIX="$prefix" timeout 60 "$wineserver" -w > /dev/null 2>&1 < /dev/null || true
fi
# Whatever did not end with the server (a display whose watcher was killed, say): asked, then made to.
for signal in TERM KILL; do
    gone_within 10 && break
    ended+=("${left[@]}")
    kill -s "$signal" "${left[@]}" 2> /dev/null || true
done
rm -f "$given.display" "$prefix.display"
gone_within 10 && { reaped_within 10; exit 0; }
echo "wine-end.sh: these processes of the Wine prefix $prefix did not end:" >&2
describe "${left[@]}" >&2
exit 1
