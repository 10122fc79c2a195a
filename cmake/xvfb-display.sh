# A virtual X display on a free number of a range. Sourced by cmake/wine-run.sh and
# tests/support/virtual-display.sh.
#
#   start_xvfb <first number> <last number> <screen WxHxD>
#
# starts Xvfb on the first number of the range no other server holds and sets xvfb_number and
# xvfb_pid; non-zero when none could be started. Two callers may pick the same free number at the
# same moment: Xvfb takes a number's lock file atomically, so one of the two servers ends at once
# without ever saying it is ready, and its caller tries the next number. The numbers stay off the low ones (a program that finds no
# DISPLAY set tries :0, and must not find a test's display), and off :99, where xvfb-run -a starts.
start_xvfb() {
    local first=$1 last=$2 screen=$3 number ready
    command -v Xvfb > /dev/null || { echo "Xvfb is missing (scripts/install-deps.sh installs xvfb)" >&2; return 1; }
    ready=$(mktemp "${TMPDIR:-/tmp}/vireldo-xvfb.XXXXXX") || return 1

    for number in $(seq "$first" "$last"); do
        [ -e "/tmp/.X$number-lock" ] && continue
        # The server writes its number to descriptor 3 once it takes connections: the sign that the
        # display is this server's. No output attached, and not the caller's lock (descriptor 9): the
        # server may outlive them.
        : > "$ready"
        Xvfb ":$number" -displayfd 3 -screen 0 "$screen" -nolisten tcp 3> "$ready" > /dev/null 2>&1 < /dev/null 9>&- &
        xvfb_pid=$!
        for _ in $(seq 1 200); do
            if [ -s "$ready" ]; then
                xvfb_number=$number
                rm -f "$ready"
                return 0
            fi
            kill -0 "$xvfb_pid" 2> /dev/null || break
            sleep 0.05
        done
        kill "$xvfb_pid" 2> /dev/null || true
        wait "$xvfb_pid" 2> /dev/null || true
    done

    rm -f "$ready"
    xvfb_pid=
    return 1
}
