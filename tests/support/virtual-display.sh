#!/usr/bin/env bash
# Runs a command on a virtual X display of its own, then ends the display:
#
#   virtual-display.sh [--screen WxHxD] <command> [arguments...]
#
# Tests started side by side each get a display of their own (cmake/xvfb-display.sh: a taken number
# is retried with the next one), where two `xvfb-run -a` started together can pick the same number
# and one of them fails.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../cmake/xvfb-display.sh"

screen=1024x768x24
if [ "${1:-}" = --screen ]; then
    screen=$2
    shift 2
fi
[ $# -gt 0 ] || { echo "usage: $0 [--screen WxHxD] <command> [arguments...]" >&2; exit 2; }

start_xvfb 100 149 "$screen" || { echo "virtual-display.sh: no virtual display could be started" >&2; exit 1; }
trap 'kill "$xvfb_pid" 2> /dev/null || true; wait "$xvfb_pid" 2> /dev/null || true' EXIT

export DISPLAY=":$xvfb_number"
unset XAUTHORITY
status=0
"$@" || status=$?
exit "$status"
