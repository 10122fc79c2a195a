# Tests of a Windows build (included from tests/CMakeLists.txt), run under Wine on this machine. The
# unit tests are discovered above; here the built plug-ins, renderer and Standalone are held against
# a Linux build of the same sources (scripts/build-windows.sh gives its folder).

set(VIRELDO_REFERENCE_BUILD_DIR "" CACHE PATH
    "A Linux (x86-64) build folder of the product: the Windows output and states are compared with its own")

# Linux and Windows use different C libraries: sin, exp and tanh differ in their last bit or two for a
# few arguments (Wine's msvcrt against glibc), and the difference travels through the LFOs and the
# saturation into the audio. Measured on the 12 s demo clip through every model and layout: at most
# 2.9e-5 (Dimension, mono, at one moment 6.9 s in; -84 dB below the clip's peak), not growing with time;
# the Windows renderer, VST3 and VST2 agree with each other bit for bit. 1e-4 (-80 dB) leaves room
# for other material, while a real fault (a setting not applied, a lost or doubled block, channels
# swapped) differs by far more.
set(VIRELDO_WINDOWS_TOLERANCE 1e-4 CACHE STRING "Largest sample difference allowed between the Windows and Linux output")

# The Linux programs these tests run (the Linux build's host and renderer, the screenshot tools) get
# a home of their own; the Windows ones run in Wine's (cmake/wine-run.sh).
set(windows_test_home "${CMAKE_CURRENT_BINARY_DIR}/windows-test-home")
file(MAKE_DIRECTORY "${windows_test_home}")
set(windows_scripts windows.standalone_window windows.wine_user_folders)

set(wine_run "${PROJECT_SOURCE_DIR}/cmake/wine-run.sh")
set(wine_prefix "${CMAKE_BINARY_DIR}/wine-prefix")
set(vst3_bundle "$<GENEX_EVAL:$<TARGET_PROPERTY:VireldoTZ7351_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>")
set(vst2_library "$<GENEX_EVAL:$<TARGET_PROPERTY:VireldoTZ7351_VST,JUCE_PLUGIN_ARTEFACT_FILE>>")

if(VIRELDO_REFERENCE_BUILD_DIR)
    add_test(NAME windows.sound_matches_linux
        COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/windows/sound-matches-linux.sh"
                "${CMAKE_CURRENT_BINARY_DIR}/sound-matches-linux" "${VIRELDO_REFERENCE_BUILD_DIR}"
                "${VIRELDO_WINDOWS_TOLERANCE}" "${wine_run}" "${wine_prefix}"
                "$<TARGET_FILE:tz7351-render>" "$<TARGET_FILE:vireldo-host>" "${vst3_bundle}" "${vst2_library}")
    add_test(NAME windows.state_across_systems
        COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/windows/state-across-systems.sh"
                "${CMAKE_CURRENT_BINARY_DIR}/state-across-systems" "${VIRELDO_REFERENCE_BUILD_DIR}"
                "${wine_run}" "${wine_prefix}" "$<TARGET_FILE:vireldo-host>" "${vst3_bundle}" "${vst2_library}")
    set_tests_properties(windows.sound_matches_linux windows.state_across_systems PROPERTIES TIMEOUT 900)
    list(APPEND windows_scripts windows.sound_matches_linux windows.state_across_systems)
endif()

# The Linux window's picture is the README's (docs/images/window.png, taken by the Linux window test).
add_test(NAME windows.standalone_window
    COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/windows/standalone-window.sh"
            "${CMAKE_BINARY_DIR}" "${CMAKE_BINARY_DIR}/window-shots" "${PROJECT_SOURCE_DIR}/docs/images/window.png"
            "${PROJECT_SOURCE_DIR}" "${wine_run}" "${wine_prefix}" "$<TARGET_FILE:VireldoTZ7351_Standalone>"
            "$<TARGET_FILE:vireldo-presets>")
set_tests_properties(windows.standalone_window PROPERTIES TIMEOUT 300)

# Wine's folders of the Windows user stay inside the build folder (a new prefix links them to $HOME).
add_test(NAME windows.wine_user_folders
    COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/windows/wine-user-folders.sh"
            "${CMAKE_BINARY_DIR}" "${wine_run}" "${wine_prefix}" "$<TARGET_FILE:vireldo-presets>")
set_tests_properties(windows.wine_user_folders PROPERTIES TIMEOUT 300)

set_tests_properties(${windows_scripts} PROPERTIES ENVIRONMENT "HOME=${windows_test_home}")
