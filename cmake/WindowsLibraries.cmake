# The libraries Debian's JUCE leaves out, for a Windows build: JUCE's image readers need libpng and
# libjpeg (its own copies are switched off in Debian's juce_core.h), the offline renderer needs
# libFLAC. scripts/build-windows.sh builds them as static libraries from Debian's source packages
# into one folder; zlib is MinGW's own (libz-mingw-w64-dev).

set(VIRELDO_WINDOWS_LIBRARIES "" CACHE PATH
    "Folder with include/ and lib/ of the Windows builds of libpng, libjpeg and libFLAC (scripts/build-windows.sh)")

set(_vireldo_static_libraries
    "${VIRELDO_WINDOWS_LIBRARIES}/lib/libpng16.a"
    "${VIRELDO_WINDOWS_LIBRARIES}/lib/libjpeg.a")
foreach(_vireldo_library IN LISTS _vireldo_static_libraries ITEMS "${VIRELDO_WINDOWS_LIBRARIES}/lib/libFLAC.a")
    if(NOT EXISTS "${_vireldo_library}")
        message(FATAL_ERROR "${_vireldo_library} not found: build the Windows libraries with scripts/build-windows.sh "
                            "and give their folder as VIRELDO_WINDOWS_LIBRARIES")
    endif()
endforeach()
find_library(VIRELDO_WINDOWS_ZLIB NAMES libz.a z REQUIRED)

# JUCE compiles its modules into each target that uses them: the paths go with the module.
target_include_directories(juce_graphics INTERFACE "${VIRELDO_WINDOWS_LIBRARIES}/include")
target_link_libraries(juce_graphics INTERFACE ${_vireldo_static_libraries} "${VIRELDO_WINDOWS_ZLIB}")

# libFLAC, static (its own CMake package asks for Ogg even when built without it). FLAC__NO_DLL: the
# header otherwise declares every function as imported from a DLL.
add_library(vireldo_windows_flac INTERFACE)
add_library(FLAC::FLAC ALIAS vireldo_windows_flac)
target_include_directories(vireldo_windows_flac INTERFACE "${VIRELDO_WINDOWS_LIBRARIES}/include")
# libFLAC is built with GCC's stack protector (its own default), whose run-time is libssp.
target_link_libraries(vireldo_windows_flac INTERFACE "${VIRELDO_WINDOWS_LIBRARIES}/lib/libFLAC.a" ssp)
target_compile_definitions(vireldo_windows_flac INTERFACE FLAC__NO_DLL)
