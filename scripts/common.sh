# Shared by the set-up scripts: where things are, and a cached Release build of the product.

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir="${VIRELDO_BUILD_DIR:-$repo_root/build}"
jobs=$(nproc 2>/dev/null || echo 2)

# ccache across clones: hash paths relative to the checkout.
export CCACHE_BASEDIR="$repo_root"
export CCACHE_NOHASHDIR=1

configure_and_build() {
    cmake -S "$repo_root" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release > "$build_dir.configure.log" 2>&1 \
        || { cat "$build_dir.configure.log"; return 1; }
    cmake --build "$build_dir" -j "$jobs" "$@"
}

artefacts="$build_dir/VireldoTZ7351_artefacts/Release"
