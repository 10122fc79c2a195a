# Shared by the shell tests that read a host's control values back (jalv, Ardour).
#
#   expect_values <what> <lookup> <name=value>...
#
# <lookup> is a command that prints the value the host shows for a name (nothing if it shows none).
# A missing value or one more than 1e-5 away prints a FAIL line and sets status=1.
expect_values() {
    local what="$1" lookup="$2"
    shift 2
    local setting name value shown
    for setting in "$@"; do
        name="${setting%%=*}" value="${setting#*=}"
        shown="$("$lookup" "$name")"
        if [ -z "$shown" ]; then
            echo "FAIL ($what): the host shows no control \"$name\""
            status=1
        elif ! awk -v a="$shown" -v b="$value" 'BEGIN { d = a - b; exit !(d < 1e-5 && d > -1e-5) }'; then
            echo "FAIL ($what): \"$name\" reads $shown, the plug-in holds $value"
            status=1
        fi
    done
}
