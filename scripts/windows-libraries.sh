# The libraries Debian's JUCE leaves out of a Windows build (libpng, libjpeg-turbo, libFLAC), built
# as static libraries into one prefix from Debian's own source packages, with the compiler of the
# Windows build. Sourced by scripts/build-windows.sh, which sets libraries_dir (the folder for all of
# it: apt's lists, the sources, the builds, the prefix), toolchain (the CMake toolchain file) and jobs.

source "$(dirname "${BASH_SOURCE[0]}")/private-apt.sh"

# Fetches Debian's source package PACKAGE, unpacked into the folder INTO (emptied first), and stores
# the path of the unpacked tree in the variable named RESULT.
fetch_debian_source() {
    local package=$1 into=$2 result=$3
    private_apt_init "$libraries_dir/apt" deb-src || return 1
    private_apt_update || return 1
    rm -rf "$into" && mkdir -p "$into" || return 1
    # The newest version (a security update, say) first; the release's own where a mirror lacks it.
    if ! (cd "$into" && private_apt_get source "$package"); then
        echo "Taking $package of $private_apt_codename itself instead" >&2
        rm -rf "$into" && mkdir -p "$into" || return 1
        (cd "$into" && private_apt_get source "$package/$private_apt_codename") || return 1
    fi
    local trees=("$into"/*/)
    if [ ${#trees[@]} -ne 1 ] || [ ! -d "${trees[0]}" ]; then
        echo "apt left no single source folder in $into" >&2
        return 1
    fi
    printf -v "$result" '%s' "${trees[0]%/}"
}

# Builds one library with CMake into the shared prefix, once: the stamp holds the source folder it
# was built from.
build_library() {
    local package=$1
    shift
    local stamp="$libraries_dir/prefix/.$package"
    [ -f "$stamp" ] && return 0
    echo "== $package for Windows (from Debian's source package)"
    local source_dir
    fetch_debian_source "$package" "$libraries_dir/source/$package" source_dir || return 1
    cmake -S "$source_dir" -B "$libraries_dir/build/$package" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$libraries_dir/prefix" \
        -DCMAKE_PREFIX_PATH="$libraries_dir/prefix" -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_C_COMPILER_LAUNCHER=ccache "$@" > "$libraries_dir/$package.log" 2>&1 \
        && cmake --build "$libraries_dir/build/$package" -j "$jobs" >> "$libraries_dir/$package.log" 2>&1 \
        && cmake --install "$libraries_dir/build/$package" >> "$libraries_dir/$package.log" 2>&1 \
        || { tail -n 40 "$libraries_dir/$package.log"; return 1; }
    echo "$source_dir" > "$stamp"
}

build_libraries() {
    mkdir -p "$libraries_dir/prefix" || return 1
    build_library libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DZLIB_ROOT=/usr/x86_64-w64-mingw32 || return 1
    # No SIMD: its assembler (nasm) is not needed for the few pictures the window decodes.
    build_library libjpeg-turbo -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF || return 1
    build_library flac -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DBUILD_DOCS=OFF \
        -DBUILD_CXXLIBS=OFF -DWITH_OGG=OFF -DINSTALL_MANPAGES=OFF -DINSTALL_PKGCONFIG_MODULES=ON || return 1

    # JUCE compiles its JPEG reader with JPEG_INTERNALS, which needs this private header too; and its
    # MinGW code uses jpeglib's own `boolean` (jpeglib is included inside a namespace of JUCE's),
    # which libjpeg-turbo's Windows jconfig.h leaves out once windows.h has declared one: declare it
    # always.
    local include="$libraries_dir/prefix/include" jpeg_source
    read -r jpeg_source < "$libraries_dir/prefix/.libjpeg-turbo" || return 1
    cp "$jpeg_source/jpegint.h" "$include/" || return 1
    sed -i 's|^#ifndef __RPCNDR_H__ .*|#if 1 /* Vireldo: always (JUCE includes jpeglib in a namespace of its own) */|' "$include/jconfig.h" || return 1
    grep -q "^#if 1 /\* Vireldo" "$include/jconfig.h" || { echo "unexpected $include/jconfig.h"; return 1; }
}
