# Cross build for 64-bit Windows on this Linux machine with Debian's MinGW-w64 (posix threads: the
# C++ standard library's threads and mutexes need them). scripts/build-windows.sh installs the
# compiler, builds the image and FLAC libraries Debian's JUCE leaves out, and uses this file:
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/windows-x64.cmake \
#         -DVIRELDO_WINDOWS_LIBRARIES=<folder with include/ and lib/ of libpng, libjpeg and FLAC>
#
# JUCE itself (its modules, CMake package and juceaide) stays the build machine's, as for aarch64.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Everything linked in: the plug-ins and programs import only Windows' own DLLs, so nothing of
# MinGW's runtime has to be installed beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# The same floating-point code generation as the Linux build (the project sets it for every target;
# said here too for anything else configured with this file).
set(CMAKE_C_FLAGS_INIT "-ffp-contract=off")
set(CMAKE_CXX_FLAGS_INIT "-ffp-contract=off")

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Target programs (the preset writer, the tests) run under Wine, in one prefix per build folder
# (cmake/wine-run.sh makes it on first use and keeps its server alive between runs).
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../wine-run.sh;${CMAKE_BINARY_DIR}/wine-prefix")
