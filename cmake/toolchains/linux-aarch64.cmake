# Cross build for 64-bit ARM Linux (aarch64) on an x86-64 Debian machine: Debian's cross compiler
# (g++-aarch64-linux-gnu), a sysroot of Debian's arm64 libraries, and qemu-user to run what the build
# and the tests execute. scripts/build-arm64.sh installs the compiler and qemu, fetches the sysroot into
# the build folder (Debian's arm64 packages unpacked, not installed) and uses this file:
#
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/linux-aarch64.cmake \
#         -DVIRELDO_AARCH64_SYSROOT=build-arm64/sysroot
#
# JUCE itself (its modules, CMake package and juceaide) stays the build machine's: the modules are
# sources, and juceaide only writes files.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# GCC fuses a multiply followed by an add into one instruction by default on aarch64 (rounded once
# instead of twice), which changes every sample compared with x86-64. The project turns that off for
# every target; saying it here too covers anything else configured with this file.
# (-Wno-psabi: GCC notes that GCC 10 changed how some structs are passed on aarch64; everything here
# is compiled by one compiler, so no call crosses that change.)
set(CMAKE_C_FLAGS_INIT "-ffp-contract=off")
set(CMAKE_CXX_FLAGS_INIT "-ffp-contract=off -Wno-psabi")

# The sysroot: the target's headers and libraries, and nothing of the build machine's. CMake's test
# compilations read this file again in a folder of their own and get the path passed on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VIRELDO_AARCH64_SYSROOT)
if(NOT IS_DIRECTORY "${VIRELDO_AARCH64_SYSROOT}/usr/lib/aarch64-linux-gnu")
    message(FATAL_ERROR "VIRELDO_AARCH64_SYSROOT must name a folder of Debian's arm64 libraries "
                        "(scripts/build-arm64.sh makes one); given: '${VIRELDO_AARCH64_SYSROOT}'")
endif()
get_filename_component(VIRELDO_AARCH64_SYSROOT "${VIRELDO_AARCH64_SYSROOT}" ABSOLUTE)

# --sysroot: third-party headers and libraries (and the paths inside libc.so's linker script) come
# from the sysroot; glibc's and libstdc++'s headers, crt files and link libraries are the cross
# compiler's own, which it searches first. Without it the compiler would read the build machine's
# /usr/include.
set(CMAKE_SYSROOT "${VIRELDO_AARCH64_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH "${VIRELDO_AARCH64_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the sysroot's .pc files and prefixes their paths with it. The two system paths
# keep it from adding -I/-L for the sysroot's own /usr/include and library folders: such a -L would
# make the linker take libc.so from the sysroot instead of the compiler's.
set(ENV{PKG_CONFIG_LIBDIR} "${VIRELDO_AARCH64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${VIRELDO_AARCH64_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${VIRELDO_AARCH64_SYSROOT}")
set(ENV{PKG_CONFIG_SYSTEM_INCLUDE_PATH} "${VIRELDO_AARCH64_SYSROOT}/usr/include")
set(ENV{PKG_CONFIG_SYSTEM_LIBRARY_PATH} "${VIRELDO_AARCH64_SYSROOT}/usr/lib/aarch64-linux-gnu:${VIRELDO_AARCH64_SYSROOT}/lib/aarch64-linux-gnu")

# Target programs (the LV2 data writer, the preset writer, the tests, the renderer a test starts) run
# through qemu, which loads their libraries from the sysroot alone ("-L"): the loader and libc.so.6
# then come from the same libc6 package. A loader from another glibc build (the cross compiler's
# /usr/aarch64-linux-gnu) with the sysroot's libc.so.6 hangs the first thread a program starts.
set(CMAKE_CROSSCOMPILING_EMULATOR "/usr/bin/qemu-aarch64-static;-L;${VIRELDO_AARCH64_SYSROOT}")
