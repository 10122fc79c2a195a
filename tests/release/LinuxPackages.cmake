# The Debian packages and the tarballs for Linux (scripts/package-linux.sh amd64|arm64), each unpacked
# or installed into this build folder's scratch folders only, never into the system. The x86-64
# artefacts must be in the release folder; the arm64 ones are made where the aarch64 build is, and
# their tests skip themselves (with the reason) where they or the build's sysroot are missing.
set(VIRELDO_ARM64_SYSROOT "${VIRELDO_ARM64_BUILD_DIR}/sysroot" CACHE PATH
    "The aarch64 build's sysroot: the board's system the arm64 package's binaries run on under qemu")
set(VIRELDO_ARM64_DEBS "${VIRELDO_ARM64_BUILD_DIR}/sysroot-apt/archives" CACHE PATH
    "Debian's arm64 .debs the sysroot was made of: the packages the arm64 package's Depends must name")

set(VIRELDO_LINUX_TESTS "${CMAKE_CURRENT_SOURCE_DIR}")

# vireldo_linux_test(<name> <timeout> <script> <arguments...>): a test script with a scratch folder of
# its own (its last argument but the ones given after it) below the release tests' scratch folder.
function(vireldo_linux_test name timeout script)
    add_test(NAME ${name} COMMAND bash "${VIRELDO_LINUX_TESTS}/${script}" ${ARGN})
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT ${timeout}
        ENVIRONMENT "HOME=${VIRELDO_RELEASE_SCRATCH}/${name}/home")
endfunction()

foreach(arch amd64 arm64)
    if(arch STREQUAL "amd64")
        set(processor x86_64)
    else()
        set(processor aarch64)
    endif()
    set(deb "${VIRELDO_RELEASE_DIR}/vireldo-tz7351_${VIRELDO_VERSION}_${arch}.deb")
    set(tarball "${VIRELDO_RELEASE_DIR}/VireldoTZ7351-${VIRELDO_VERSION}-linux-${processor}.tar.xz")
    set(scratch "${VIRELDO_RELEASE_SCRATCH}/linux.${arch}")

    vireldo_linux_test(linux.${arch}.deb_layout 300 linux-deb-layout.sh
        "${deb}" ${arch} "${VIRELDO_SOURCE_DIR}" "${scratch}/deb_layout")
    vireldo_linux_test(linux.${arch}.deb_depends 300 linux-deb-depends.sh
        "${deb}" ${arch} "${scratch}/deb_depends" "${VIRELDO_ARM64_DEBS}")
    vireldo_linux_test(linux.${arch}.deb_lintian 300 linux-deb-lintian.sh
        "${deb}" ${arch} "${scratch}/deb_lintian")

    foreach(case contents options user system)
        vireldo_linux_test(linux.${processor}.tarball_${case} 600 linux-tarball-install.sh
            "${tarball}" ${arch} "${VIRELDO_NATIVE_BUILD_DIR}" "${VIRELDO_SOURCE_DIR}" "${scratch}/tarball_${case}" ${case} "${deb}")
    endforeach()
endforeach()

# The plug-ins' sound and their first window, run by the native build's host program: x86-64 only.
set(deb "${VIRELDO_RELEASE_DIR}/vireldo-tz7351_${VIRELDO_VERSION}_amd64.deb")
vireldo_linux_test(linux.amd64.deb_sound 600 linux-deb-sound.sh
    "${deb}" "${VIRELDO_NATIVE_BUILD_DIR}" "${VIRELDO_RELEASE_SCRATCH}/linux.amd64/deb_sound")
vireldo_linux_test(linux.amd64.deb_first_open 300 linux-deb-first-open.sh
    "${deb}" "${VIRELDO_NATIVE_BUILD_DIR}" "${VIRELDO_SOURCE_DIR}" "${VIRELDO_RELEASE_SCRATCH}/linux.amd64/deb_first_open")

# The arm64 package's binaries under qemu, on the aarch64 build's sysroot (tens of times slower than native).
vireldo_linux_test(linux.arm64.deb_qemu 1200 linux-deb-qemu.sh
    "${VIRELDO_RELEASE_DIR}/vireldo-tz7351_${VIRELDO_VERSION}_arm64.deb" "${VIRELDO_ARM64_BUILD_DIR}" "${VIRELDO_ARM64_SYSROOT}"
    "${VIRELDO_NATIVE_BUILD_DIR}" "${VIRELDO_SOURCE_DIR}" "${VIRELDO_RELEASE_SCRATCH}/linux.arm64/deb_qemu")

# scripts/package-linux.sh arm64 itself, on stand-ins for the aarch64 build and Debian's arm64 packages.
vireldo_linux_test(linux.arm64.packaging_stub 600 linux-arm64-stub.sh
    "${VIRELDO_SOURCE_DIR}" "${VIRELDO_NATIVE_BUILD_DIR}" "${VIRELDO_RELEASE_SCRATCH}/linux.arm64/packaging_stub")

