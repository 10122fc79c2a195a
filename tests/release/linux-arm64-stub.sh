#!/usr/bin/env bash
# scripts/package-linux.sh arm64 on a stand-in for the aarch64 build, where there is none: small
# aarch64 programs and libraries in the build's places (linked against libc, libm, libstdc++ and
# libgcc_s of the cross compiler) and stand-ins for Debian's arm64 runtime packages of those four
# (the cross compiler's copies with a shlibs file each, and a development package without libraries).
# The package and tarball it makes must pass the layout, Depends, lintian and tarball tests for
# arm64, with exactly the Depends the runtime packages declare.
#
#   linux-arm64-stub.sh <source folder> <native build folder> <scratch folder>
source "$(dirname "${BASH_SOURCE[0]}")/linux-common.sh"

[ $# -eq 3 ] || fail "usage: $0 <source folder> <native build folder> <scratch folder>"
source_dir=$(realpath "$1") native_build=$(realpath "$2")
command -v aarch64-linux-gnu-g++ > /dev/null || skip "no aarch64 cross compiler (g++-aarch64-linux-gnu)"
cross_libraries=/usr/aarch64-linux-gnu/lib
[ -f "$cross_libraries/libc.so.6" ] || skip "no aarch64 C library at $cross_libraries"
fresh_scratch "$3"
tests_dir="$source_dir/tests/release"

# The build's products, as the aarch64 build leaves them.
stub_build="$scratch/build-arm64"
artefacts="$stub_build/VireldoTZ7351_artefacts/Release"
lv2="$artefacts/LV2/Vireldo TZ7351.lv2"
mkdir -p "$lv2" "$artefacts/VST3/Vireldo TZ7351.vst3/Contents/aarch64-linux" "$artefacts/Standalone" "$stub_build/tools/render"
cat > "$scratch/stub.cpp" <<'EOF'
#include <cmath>
#include <cstdio>
#include <string>
extern "C" __attribute__ ((visibility ("default"))) double vireldoStub (double x) { return std::tanh (x) + double (std::to_string (x).size()); }
#ifdef STUB_PROGRAM
int main (int argc, char**) { std::printf ("stub %.3f\n", vireldoStub (argc)); }
#endif
EOF
cross_compile() {
    aarch64-linux-gnu-g++ -O2 -g -fPIC "$@" "$scratch/stub.cpp"
}
cross_compile -shared -o "$lv2/libVireldo TZ7351.so"
cross_compile -shared -o "$artefacts/VST3/Vireldo TZ7351.vst3/Contents/aarch64-linux/Vireldo TZ7351.so"
cross_compile -DSTUB_PROGRAM -o "$artefacts/Standalone/Vireldo TZ7351"
cross_compile -DSTUB_PROGRAM -o "$stub_build/tools/render/tz7351-render"
cp "$native_build/VireldoTZ7351_artefacts/Release/LV2/Vireldo TZ7351.lv2/"*.ttl "$lv2/"

# stub_runtime <package> <shlibs lines> <folder:file...>: an arm64 package of the cross compiler's libraries.
debs="$scratch/arm64-debs"
mkdir -p "$debs"
stub_runtime() {
    local package=$1 shlibs=$2 root="$scratch/runtime/$1" entry
    shift 2
    mkdir -p "$root/DEBIAN"
    for entry in "$@"; do
        mkdir -p "$root/${entry%%:*}"
        cp "$cross_libraries/${entry#*:}" "$root/${entry%%:*}/"
    done
    printf 'Package: %s\nVersion: 1.0\nArchitecture: arm64\nMaintainer: Test <test@example.org>\nDescription: stand-in\n' \
        "$package" > "$root/DEBIAN/control"
    [ -z "$shlibs" ] || printf '%s\n' "$shlibs" > "$root/DEBIAN/shlibs"
    dpkg-deb --root-owner-group -b "$root" "$debs/${package}_1.0_arm64.deb" > /dev/null
}
stub_runtime libc6 $'libc 6 libc6 (>= 2.36)\nlibm 6 libc6 (>= 2.36)\nld-linux-aarch64 1 libc6 (>= 2.36)' \
    lib/aarch64-linux-gnu:libc.so.6 lib/aarch64-linux-gnu:libm.so.6 lib:ld-linux-aarch64.so.1
stub_runtime libstdc++6 'libstdc++ 6 libstdc++6 (>= 12)' usr/lib/aarch64-linux-gnu:libstdc++.so.6
stub_runtime libgcc-s1 'libgcc_s 1 libgcc-s1 (>= 3.0)' lib/aarch64-linux-gnu:libgcc_s.so.1
# A library no binary links (the stand-ins link without libgcc_s), and a development package with
# no library of its own: neither may reach Depends.
stub_runtime libc6-dev '' usr/lib/aarch64-linux-gnu:crt1.o

out="$scratch/release"
VIRELDO_BUILD_DIR="$native_build" VIRELDO_ARM64_BUILD_DIR="$stub_build" VIRELDO_ARM64_DEBS="$debs" VIRELDO_RELEASE_DIR="$out" \
    bash "$source_dir/scripts/package-linux.sh" arm64 > "$scratch/package-linux.log" 2>&1 \
    || { cat "$scratch/package-linux.log" >&2; fail "package-linux.sh arm64 failed"; }
cat "$scratch/package-linux.log"

version=$(source "$source_dir/scripts/common.sh" && product_version)
deb="$out/vireldo-tz7351_${version}_arm64.deb"
tarball="$out/VireldoTZ7351-$version-linux-aarch64.tar.xz"
for artefact in "$deb" "$tarball" "$out/VireldoTZ7351-$version-linux-aarch64-debug-symbols.tar.xz"; do
    [ -f "$artefact" ] || fail "package-linux.sh arm64 did not make $artefact"
done
depends=$(dpkg-deb -f "$deb" Depends)
[ "$depends" = "libc6 (>= 2.36), libstdc++6 (>= 12)" ] \
    || fail "Depends is '$depends', not the stand-in runtime packages' own"
echo "ok: Depends from the arm64 runtime packages: $depends"

bash "$tests_dir/linux-deb-layout.sh" "$deb" arm64 "$source_dir" "$scratch/layout"
bash "$tests_dir/linux-deb-depends.sh" "$deb" arm64 "$scratch/depends" "$debs"
bash "$tests_dir/linux-deb-lintian.sh" "$deb" arm64 "$scratch/lintian"
bash "$tests_dir/linux-tarball-install.sh" "$tarball" arm64 "$native_build" "$source_dir" "$scratch/tarball" contents "$deb"
bash "$tests_dir/linux-tarball-install.sh" "$tarball" arm64 "$native_build" "$source_dir" "$scratch/tarball" user
echo "ok: package-linux.sh arm64 makes a package and a tarball that pass the arm64 tests"
