# Cross build for 64-bit ARM Linux (aarch64) on an x86-64 Debian machine: Debian's cross compiler,
# the arm64 libraries of Debian's multiarch, and qemu-user to run what the build and the tests
# execute. scripts/build-arm64.sh installs all of it and uses this file:
#
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/linux-aarch64.cmake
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

# Libraries and headers for the target come from the arm64 multiarch folders only; programs the
# build runs are the build machine's. CMake packages are looked for from /usr as usual: multiarch
# keeps the target's in /usr/lib/aarch64-linux-gnu/cmake, which CMAKE_LIBRARY_ARCHITECTURE selects.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /usr/lib/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")

# Target programs (the LV2 data writer, the preset writer, the tests) run through qemu. "-L /" makes
# it load the arm64 libraries from the multiarch folders of this one system; giving it the cross
# toolchain's folder instead mixes two glibc builds and hangs the first thread a program starts.
set(CMAKE_CROSSCOMPILING_EMULATOR "/usr/bin/qemu-aarch64-static;-L;/")
