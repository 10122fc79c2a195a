# Shared by the window tests: a virtual display, a scratch home with the product's folders, and
# pixel checks on screenshots. Sourced, not run.

editor_width=325
editor_height=454

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Re-runs the calling script on a virtual X display of its own unless it already has one; the
# screen is 1024 x 768 unless VIRELDO_WINDOW_TEST_SCREEN says otherwise (a window at 200 %).
run_on_virtual_display() {
    for tool in Xvfb xdotool import convert compare identify; do
        command -v "$tool" > /dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
    done

    if [ -z "${VIRELDO_WINDOW_TEST_DISPLAY:-}" ]; then
        export VIRELDO_WINDOW_TEST_DISPLAY=1
        exec "$(dirname "${BASH_SOURCE[0]}")/../support/virtual-display.sh" --screen "${VIRELDO_WINDOW_TEST_SCREEN:-1024x768}x24" \
            bash "$0" "$@"
    fi
}

# A home of its own: the Standalone writes ~/.config, presets live below the documents folder.
# The preset folder gets the initial preset so the preset field shows a plain "Init"; given the
# factory preset writer (vireldo-presets), it also holds the factory presets and a folder of the
# user's own, as after an installation and some use.
make_scratch_home() {
    local source_dir=$1 preset_writer=${2:-}
    scratch_home=$(mktemp -d "${TMPDIR:-/tmp}/vireldo-window.XXXXXX")
    export HOME="$scratch_home"
    unset XDG_CONFIG_HOME XDG_DOCUMENTS_DIR
    local presets="$HOME/Documents/Orvane/Presets/VireldoTZ7351"
    mkdir -p "$presets" "$HOME/.config"
    cp "$source_dir/tests/data/DefaultPreset.tzpr" "$presets/Init.tzpr"

    if [ -n "$preset_writer" ]; then
        "$preset_writer" write "$source_dir/resources/presets/factory.csv" "$presets" > /dev/null \
            || fail "the factory presets could not be written"
        mkdir -p "$presets/My Presets"
        cp "$source_dir/tests/data/DefaultPreset.tzpr" "$presets/My Presets/Clean Rhythm.tzpr"
        cp "$source_dir/tests/data/DefaultPreset.tzpr" "$presets/My Presets/Verse Pad.tzpr"
    fi
}

# start_with_user_home <program> [args]: starts the program in the background (its process id in
# app_pid) with the scratch home as its home. Where the system lets a user mount privately, the
# scratch home is mounted at /home/user for the program alone, so the screenshots show the paths a
# user sees rather than the test's scratch folder; elsewhere the program sees the scratch path.
start_with_user_home() {
    local mount_home='mount -t tmpfs tmpfs /home && mkdir /home/user && mount --bind "$1" /home/user'

    if unshare --user --map-root-user --mount bash -c "$mount_home" probe "$scratch_home" 2> /dev/null; then
        unshare --user --map-root-user --mount bash -c "$mount_home"' && shift && HOME=/home/user exec "$@"' \
            start-with-user-home "$scratch_home" "$@" &
    else
        "$@" &
    fi
    app_pid=$!
}

# Number of pixels that differ by more than a few percent between two images of one size.
differing_pixels() {
    local count
    count=$(compare -metric AE -fuzz 4% "$1" "$2" null: 2>&1 || true)
    printf '%.0f\n' "$count" 2> /dev/null || fail "compare could not read $1 and $2 ($count)"
}

# crop <image> <x> <y> <width> <height> <out>: a rectangle of an image.
crop() {
    convert "$1" -crop "${4}x${5}+${2}+${3}" +repage "$6"
}

# area_difference <image a> <image b> <x> <y> <width> <height>: differing pixels in one rectangle.
area_difference() {
    local a b
    a=$(mktemp --suffix=.png) b=$(mktemp --suffix=.png)
    crop "$1" "$3" "$4" "$5" "$6" "$a"
    crop "$2" "$3" "$4" "$5" "$6" "$b"
    differing_pixels "$a" "$b"
    rm -f "$a" "$b"
}

image_size() {
    identify -format '%wx%h' "$1"
}

# brightest_pixel <image> <x> <y> <width> <height>: the largest grey level (0-255) in a rectangle.
brightest_pixel() {
    convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -colorspace Gray -format "%[fx:round(255*maxima)]" info:
}

# wait_for_steady_size [minimum width]: waits until the size of the window (xdotool's id in window)
# holds from one look to the next and is at least the width given: the framework sizes a window in
# steps (to its content once the editor is in it, to a new window size). Leaves it in WIDTH and
# HEIGHT; the caller judges a size that never settled.
wait_for_steady_size() {
    local minimum=${1:-0} size=""
    for _ in $(seq 1 50); do
        eval "$(xdotool getwindowgeometry --shell "$window")"
        [ "$WIDTH" -ge "$minimum" ] && [ "$WIDTH x $HEIGHT" = "$size" ] && return 0
        size="$WIDTH x $HEIGHT"
        sleep 0.3
    done
}

# wait_for_menu <what opened it>: waits for a drop-down menu of the program to show (a window of its
# own, named "menu", which takes the keys from then on); its id in menu.
wait_for_menu() {
    menu=""
    for _ in $(seq 1 25); do
        menu=$(xdotool search --onlyvisible --name "^menu\$" 2> /dev/null | head -n 1 || true)
        [ -n "$menu" ] && return 0
        sleep 0.4
    done
    fail "$1 opened no menu"
}

# find_standalone_window <log file> [seconds]: waits for the Standalone (process app_pid) to show its
# window, then for the window's size to hold (wait_for_steady_size). Sets window, window_width and window_height, and where the panel sits in the window:
# the framework frames it with an even border and puts its title bar (and any notice) above it, so
# the panel is the bottom of the window, centred (border, editor_x, editor_y).
find_standalone_window() {
    local log=$1 seconds=${2:-20}
    window=""
    for _ in $(seq 1 $((seconds * 5))); do
        window=$(xdotool search --onlyvisible --name "^Vireldo TZ7351\$" 2> /dev/null | head -n 1 || true)
        [ -n "$window" ] && break
        kill -0 "$app_pid" 2> /dev/null || fail "the Standalone ended before its window opened (see $log)"
        sleep 0.2
    done
    [ -n "$window" ] || fail "no Standalone window within $seconds seconds"

    wait_for_steady_size
    window_width=$WIDTH
    window_height=$HEIGHT
    [ "$window_width" -ge "$editor_width" ] && [ "$window_height" -ge "$editor_height" ] \
        || fail "the window is ${window_width}x${window_height}, smaller than the panel"

    border=$(( (window_width - editor_width) / 2 ))
    editor_x=$border
    editor_y=$(( window_height - border - editor_height ))
}

# expect_clean_exit <what closed it> <seconds> <log file> <screenshot if it stays>: the Standalone
# (process app_pid) ends within the time, with status 0.
expect_clean_exit() {
    local what=$1 seconds=$2 log=$3 shot=$4 status=0
    for _ in $(seq 1 $((seconds * 5))); do
        kill -0 "$app_pid" 2> /dev/null || break
        sleep 0.2
    done
    if kill -0 "$app_pid" 2> /dev/null; then
        import -window root "$shot"
        fail "the Standalone did not exit within $seconds seconds of $what"
    fi
    wait "$app_pid" || status=$?
    app_pid=""
    [ "$status" -eq 0 ] || fail "the Standalone exited with status $status (see $log)"
}

# clean_up_standalone: the EXIT trap of a script that starts the Standalone (process app_pid, empty
# before it starts): ends it if it still runs and removes the scratch home.
clean_up_standalone() {
    if [ -n "${app_pid:-}" ] && kill -0 "$app_pid" 2> /dev/null; then
        kill "$app_pid" 2> /dev/null || true
    fi
    rm -rf "$scratch_home"
}

# expect <shot name> <what> <check> [args]: takes shots with the calling script's shot function until
# the check holds; the window follows input through its message loop and a 50 ms timer, which a busy
# machine may delay. A failure names the shot's file (the script's shot_file <name>).
expect() {
    local name=$1 what=$2
    shift 2
    step=$((step + 1))
    for _ in $(seq 1 25); do
        sleep 0.4
        shot "$name"
        if "$@"; then
            echo "ok: $what"
            return 0
        fi
    done
    fail "$what: not seen within 10 seconds (see $(shot_file "$name"))"
}
