#!/usr/bin/env bash
# The package's Depends names the Debian package of every library its binaries link (readelf's
# NEEDED entries of every ELF file in it), and nothing else. On amd64 the libraries are looked up in
# the system's packages (dpkg -S); for arm64 in the arm64 .debs the aarch64 build's sysroot was made
# of, which are read, not installed.
#
#   linux-deb-depends.sh <deb> <amd64|arm64> <scratch folder> [<folder of arm64 .debs>]
source "$(dirname "${BASH_SOURCE[0]}")/linux-common.sh"

[ $# -ge 3 ] || fail "usage: $0 <deb> <amd64|arm64> <scratch folder> [<folder of arm64 .debs>]"
deb=$1 arm64_debs=${4:-}
set_architecture "$2"
require_artefact "$deb"
fresh_scratch "$3"
root="$scratch/root"
unpack "$deb" "$root"

# The package names of Depends, alternatives included, without versions or architecture qualifiers.
dpkg-deb -f "$deb" Depends | tr ',|' '\n\n' | sed -E 's/\(.*\)//; s/:[a-z0-9]+//; s/[[:space:]]//g' | sed '/^$/d' \
    | LC_ALL=C sort -u > "$scratch/depends"
[ -s "$scratch/depends" ] || fail "the package has no Depends"

while IFS= read -r -d '' binary; do
    readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'
done < <(elf_files "$root") | LC_ALL=C sort -u > "$scratch/needed"
[ -s "$scratch/needed" ] || fail "no binary in the package links a library (readelf found no NEEDED entry)"

# soname -> the package that ships it, in the library folders of the processor.
multiarch="$processor-linux-gnu"
if [ "$arch" = amd64 ]; then
    package_of() {
        { dpkg -S "/lib/$multiarch/$1" "/usr/lib/$multiarch/$1" 2> /dev/null || true; } | head -n 1 | cut -d: -f1
    }
else
    [ -n "$arm64_debs" ] && compgen -G "$arm64_debs/*.deb" > /dev/null \
        || skip "no arm64 .debs at '${arm64_debs}' (VIRELDO_ARM64_DEBS: the aarch64 build's sysroot download)"
    for candidate in "$arm64_debs"/*.deb; do
        [ "$(dpkg-deb -f "$candidate" Architecture)" = arm64 ] || continue
        package=$(dpkg-deb -f "$candidate" Package)
        dpkg-deb -c "$candidate" | sed -E 's/ -> .*$//' \
            | sed -n -E "s|^.* \./(usr/)?lib/$multiarch/([^/]+)$|\2 $package|p"
    done > "$scratch/arm64-libraries"
    package_of() {
        awk -v soname="$1" '$1 == soname { print $2; exit }' "$scratch/arm64-libraries"
    }
fi

failed=0
: > "$scratch/providers"
while IFS= read -r soname; do
    package=$(package_of "$soname")
    if [ -z "$package" ]; then
        echo "FAIL: no $arch package ships $soname" >&2
        failed=1
        continue
    fi
    echo "$package" >> "$scratch/providers"
    if grep -qx -- "$package" "$scratch/depends"; then
        printf '  %-22s %s\n' "$soname" "$package"
    else
        echo "FAIL: $soname comes from $package, which Depends does not name" >&2
        failed=1
    fi
done < "$scratch/needed"

# And nothing in Depends that no binary needs.
LC_ALL=C sort -u "$scratch/providers" -o "$scratch/providers"
unneeded=$(LC_ALL=C comm -23 "$scratch/depends" "$scratch/providers")
if [ -n "$unneeded" ]; then
    echo "FAIL: Depends names packages no binary links: $unneeded" >&2
    failed=1
fi

[ "$failed" -eq 0 ] || { echo "Depends: $(dpkg-deb -f "$deb" Depends)" >&2; exit 1; }
echo "ok: Depends covers the $(wc -l < "$scratch/needed") libraries the binaries link: $(dpkg-deb -f "$deb" Depends)"
