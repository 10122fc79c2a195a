# Debian's JUCE 7.0.5 with the product's fixes to its plug-in wrappers (cmake/juce-patches/).
#
# Debian's JUCEConfig.cmake adds every module from one folder. Here the modules the patch touches are copied
# into the build tree and patched there, every other module is a symbolic link to Debian's folder (so one
# include root serves all of them and nothing is compiled twice from two places), and a copy of the package's
# CMake files adds the modules from that folder. Everything is redone only when the patch changes.

set(VIRELDO_JUCE_PATCH "${CMAKE_CURRENT_LIST_DIR}/juce-patches/juce-7.0.5-plugin-wrappers.patch")
set(VIRELDO_JUCE_PATCHED_MODULES juce_audio_plugin_client juce_audio_processors)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${VIRELDO_JUCE_PATCH}")

# The package is the build machine's also in a cross build (modules are sources; juceaide runs here).
file(GLOB _vireldo_multiarch_packages "/usr/lib/*/cmake/JUCE-7.0.5")
find_file(VIRELDO_DEBIAN_JUCE_CONFIG JUCEConfig.cmake
    PATHS "/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/cmake/JUCE-7.0.5" ${_vireldo_multiarch_packages} /usr/lib/cmake/JUCE-7.0.5
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT VIRELDO_DEBIAN_JUCE_CONFIG)
    message(FATAL_ERROR "JUCE 7.0.5 not found: install Debian's juce-modules-source (scripts/install-deps.sh)")
endif()
find_program(VIRELDO_PATCH_PROGRAM patch REQUIRED)

get_filename_component(_vireldo_debian_package "${VIRELDO_DEBIAN_JUCE_CONFIG}" DIRECTORY)
file(READ "${VIRELDO_DEBIAN_JUCE_CONFIG}" _vireldo_config)
string(REGEX MATCH "juce_add_module\\(\"([^\"]+)/\\\${_juce_module}\"" _vireldo_call "${_vireldo_config}")
set(_vireldo_debian_modules "${CMAKE_MATCH_1}")
if(NOT _vireldo_call OR NOT IS_DIRECTORY "${_vireldo_debian_modules}")
    message(FATAL_ERROR "Unexpected ${VIRELDO_DEBIAN_JUCE_CONFIG}: no juce_add_module call for the module folder")
endif()

set(_vireldo_root "${CMAKE_BINARY_DIR}/juce-patched")
set(_vireldo_modules "${_vireldo_root}/modules")
set(_vireldo_package "${_vireldo_root}/package")
file(SHA256 "${VIRELDO_JUCE_PATCH}" _vireldo_patch_hash)
set(_vireldo_stamp "${_vireldo_patch_hash} ${VIRELDO_DEBIAN_JUCE_CONFIG}")
set(_vireldo_old_stamp "")
if(EXISTS "${_vireldo_root}/stamp")
    file(READ "${_vireldo_root}/stamp" _vireldo_old_stamp)
endif()

if(NOT _vireldo_old_stamp STREQUAL _vireldo_stamp)
    message(STATUS "Patching JUCE's plug-in wrappers: ${VIRELDO_JUCE_PATCH}")

    # Patched in a staging folder, then copied over only where the content differs: a changed patch
    # recompiles what it changed, not all of JUCE.
    set(_vireldo_stage "${_vireldo_root}/staging")
    file(REMOVE_RECURSE "${_vireldo_stage}")
    foreach(_vireldo_module IN LISTS VIRELDO_JUCE_PATCHED_MODULES)
        file(COPY "${_vireldo_debian_modules}/${_vireldo_module}" DESTINATION "${_vireldo_stage}")
    endforeach()

    # JUCE's sources have CRLF line endings; the patch is kept readable with LF, so the files it touches are
    # converted first (the compiler does not mind either).
    file(STRINGS "${VIRELDO_JUCE_PATCH}" _vireldo_targets REGEX "^\\+\\+\\+ b/")
    foreach(_vireldo_target IN LISTS _vireldo_targets)
        string(REGEX REPLACE "^\\+\\+\\+ b/([^\t]+).*" "\\1" _vireldo_file "${_vireldo_target}")
        file(READ "${_vireldo_stage}/${_vireldo_file}" _vireldo_text)
        string(REPLACE "\r\n" "\n" _vireldo_text "${_vireldo_text}")
        file(WRITE "${_vireldo_stage}/${_vireldo_file}" "${_vireldo_text}")
    endforeach()

    execute_process(COMMAND "${VIRELDO_PATCH_PROGRAM}" -p1 --batch --forward --no-backup-if-mismatch
                            -d "${_vireldo_stage}" -i "${VIRELDO_JUCE_PATCH}"
                    RESULT_VARIABLE _vireldo_result OUTPUT_VARIABLE _vireldo_output ERROR_VARIABLE _vireldo_output)
    if(NOT _vireldo_result EQUAL 0)
        message(FATAL_ERROR "The JUCE patch does not apply to ${_vireldo_debian_modules}:\n${_vireldo_output}")
    endif()

    file(GLOB_RECURSE _vireldo_files RELATIVE "${_vireldo_stage}" "${_vireldo_stage}/*")
    foreach(_vireldo_file IN LISTS _vireldo_files)
        get_filename_component(_vireldo_folder "${_vireldo_modules}/${_vireldo_file}" DIRECTORY)
        file(MAKE_DIRECTORY "${_vireldo_folder}")
        file(COPY_FILE "${_vireldo_stage}/${_vireldo_file}" "${_vireldo_modules}/${_vireldo_file}" ONLY_IF_DIFFERENT)
    endforeach()
    file(REMOVE_RECURSE "${_vireldo_stage}")

    file(GLOB _vireldo_all_modules RELATIVE "${_vireldo_debian_modules}" "${_vireldo_debian_modules}/*")
    foreach(_vireldo_module IN LISTS _vireldo_all_modules)
        if(NOT _vireldo_module IN_LIST VIRELDO_JUCE_PATCHED_MODULES AND NOT EXISTS "${_vireldo_modules}/${_vireldo_module}")
            file(CREATE_LINK "${_vireldo_debian_modules}/${_vireldo_module}" "${_vireldo_modules}/${_vireldo_module}" SYMBOLIC)
        endif()
    endforeach()

    file(COPY "${_vireldo_debian_package}/" DESTINATION "${_vireldo_package}")
    string(REPLACE "${_vireldo_call}" "juce_add_module(\"${_vireldo_modules}/\${_juce_module}\""
                   _vireldo_config "${_vireldo_config}")
    file(WRITE "${_vireldo_package}/JUCEConfig.cmake" "${_vireldo_config}")

    file(WRITE "${_vireldo_root}/stamp" "${_vireldo_stamp}")
endif()

# A build folder configured before may still name Debian's package in its cache; the copy must win.
set(JUCE_DIR "${_vireldo_package}" CACHE PATH "JUCE's CMake package: Debian's, copied with the patched modules" FORCE)
find_package(JUCE 7.0.5 CONFIG REQUIRED PATHS "${_vireldo_package}" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
