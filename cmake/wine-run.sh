#!/usr/bin/env bash
# Runs a Windows program under Wine:  wine-run.sh <prefix folder> <program.exe> [arguments...]
#
# The prefix (Wine's C: drive and registry) is made on first use, once even when several tests start
# together; its server stays up for two minutes after each run, so the next program starts in half a
# second instead of a few.
#
# A new prefix links the Windows user's Documents, Desktop, Music, ... to the same folders of $HOME,
# and the plug-in's Windows preset folder below Documents would then be the Linux plug-in's, the
# user's own presets. So Wine runs in a home of its own beside the prefix, and after each start of
# the prefix every such link out of it becomes a plain folder inside it (a prefix made before, with
# the user's home, too).
#
# Without an X display Wine loses messages posted from one thread to another (the framework's timers
# and asynchronous calls are such messages), so a program run with no DISPLAY gets a virtual one of
# its own: one Xvfb per prefix, started with the server and ended when the server ends.
set -euo pipefail
WINEPREFIX=$(realpath -m -- "$1")
export WINEPREFIX
shift
HOME="$(dirname "$WINEPREFIX")/wine-home"
export HOME
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
export WINEDEBUG="${WINEDEBUG:--all}"
# No prompts to install Wine's .NET and HTML engines: nothing here needs them.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
[ -x "$wine" ] || { echo "wine-run.sh: $wine not found (scripts/build-windows.sh installs wine64)" >&2; exit 1; }

# The server needs the prefix's folder to exist; wineboot fills it in on first use.
mkdir -p "$WINEPREFIX" "$HOME"
display_file="$WINEPREFIX.display"
source "$(dirname "${BASH_SOURCE[0]}")/xvfb-display.sh"

# The prefix's virtual display (its number in display_file with Xvfb's process id), started if it
# is not running; it ends when the prefix's server does.
start_virtual_display() {
    local number pid
    if [ -f "$display_file" ]; then
        read -r number pid < "$display_file" || true
        if [ -n "${pid:-}" ] && kill -0 "$pid" 2> /dev/null; then
            export DISPLAY=":$number"
            return
        fi
    fi

    start_xvfb 150 249 1024x768x24 || { echo "wine-run.sh: no virtual display could be started" >&2; exit 1; }
    number=$xvfb_number pid=$xvfb_pid
    echo "$number $pid" > "$display_file"
    export DISPLAY=":$number"

    # Ended with the server: `wineserver -w` returns once the server has gone. The watcher is a
    # program of its own, so it carries the prefix in its environment as everything else started
    # here does (cmake/wine-end.sh finds them by it).
    "$wineserver" -p120 > /dev/null 2>&1 < /dev/null 9>&- || true
    bash -c '"$1" -w; kill "$2" 2> /dev/null; rm -f "$3"' wine-display-watcher "$wineserver" "$pid" "$display_file" \
        > /dev/null 2>&1 < /dev/null 9>&- &
}

# Each link below the prefix's user folders that leads out of the prefix becomes an empty folder
# (the link is removed, never what it leads to).
user_folders_inside_prefix() {
    local users="$WINEPREFIX/drive_c/users" link
    [ -d "$users" ] || return 0
    while IFS= read -r -d '' link; do
        case "$(realpath -m -- "$link")/" in "$WINEPREFIX"/*) continue ;; esac
        rm -f -- "$link"
        mkdir -- "$link"
    done < <(find "$users" -mindepth 2 -type l -print0)
}

(
    flock 9
    # The server, Wine's own background programs (services, device manager, ...) and the display are
    # started here with no output attached: a program started by the caller would otherwise hand them
    # its output, and they outlive it, so whoever reads that output (ctest, a pipe) would wait for
    # them. (Nor do they get the lock: it would be held for as long as they run.)
    if [ -z "${DISPLAY:-}" ]; then
        start_virtual_display
    fi
    "$wineserver" -p120 > /dev/null 2>&1 < /dev/null 9>&- || true
    "$wine" wineboot > /dev/null 2>&1 < /dev/null 9>&-
    user_folders_inside_prefix
) 9> "$WINEPREFIX.lock"

if [ -z "${DISPLAY:-}" ]; then
    read -r number _ < "$display_file" || { echo "wine-run.sh: the virtual display ended with Wine's server" >&2; exit 1; }
    export DISPLAY=":$number"
fi
exec "$wine" "$@"
