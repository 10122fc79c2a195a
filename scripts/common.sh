# Shared by the set-up scripts: where things are, and a cached Release build of the product.

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir="${VIRELDO_BUILD_DIR:-$repo_root/build}"
# Parallel compile jobs: one per core, or VIRELDO_JOBS when several builds share the machine.
jobs="${VIRELDO_JOBS:-$(nproc 2>/dev/null || echo 2)}"

# ccache across clones: hash paths relative to the checkout.
export CCACHE_BASEDIR="$repo_root"
export CCACHE_NOHASHDIR=1

# More options for the configure step (a cross build's toolchain file, ...).
cmake_options=()

configure_and_build() {
    cmake -S "$repo_root" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release "${cmake_options[@]}" > "$build_dir.configure.log" 2>&1 \
        || { cat "$build_dir.configure.log"; return 1; }
    cmake --build "$build_dir" -j "$jobs" "$@"
}

artefacts="$build_dir/VireldoTZ7351_artefacts/Release"

# Runs a command as root: through sudo when not root already.
as_root() {
    if [ "$(id -u)" -ne 0 ]; then sudo "$@"; else "$@"; fi
}

# Installs the Debian packages given (name or name:arch) that are not installed yet; nothing to do
# and no network when all are there.
install_packages() {
    local missing=() package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" > /dev/null
}

# The product's version, from the one place it is written (cmake/Identity.cmake).
product_version() {
    sed -n 's/^set(VIRELDO_VERSION *"\([^"]*\)").*/\1/p' "$repo_root/cmake/Identity.cmake"
}

# The time every release file records: the last commit's (or SOURCE_DATE_EPOCH when given), so the
# same sources give the same archives. binutils also writes it into each PE file it rewrites.
export_source_date_epoch() {
    if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
        SOURCE_DATE_EPOCH=$(git -C "$repo_root" log -1 --format=%ct 2> /dev/null || stat -c %Y "$repo_root/cmake/Identity.cmake")
    fi
    export SOURCE_DATE_EPOCH
}

# zip_folder <parent> <folder> <zip>: the folder (below parent) as a zip with fixed dates and order.
zip_folder() {
    local parent=$1 folder=$2 zip_file=$3
    rm -f "$zip_file"
    find "$parent/$folder" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
    (cd "$parent" && find "$folder" -print0 | LC_ALL=C sort -z | tr '\0' '\n' | TZ=UTC zip -q -X -D -@ "$zip_file")
}
