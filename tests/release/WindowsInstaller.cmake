# The Windows installer (scripts/package-windows.sh) under Wine, in prefixes of this build folder with
# scratch homes: a silent install into a new prefix, the installed plug-ins' sound, the uninstall;
# updates over an older version; the release's binaries stripped with their symbols kept apart.

set(windows_package "VireldoTZ7351-${VIRELDO_VERSION}-windows-x64")
set(windows_setup "${VIRELDO_RELEASE_DIR}/${windows_package}-setup.exe")
set(windows_zip "${VIRELDO_RELEASE_DIR}/${windows_package}.zip")
set(windows_symbols_zip "${VIRELDO_RELEASE_DIR}/${windows_package}-debug-symbols.zip")
set(windows_host "${VIRELDO_WINDOWS_BUILD_DIR}/tools/plugin-host/vireldo-host.exe")
set(windows_presets_tool "${VIRELDO_WINDOWS_BUILD_DIR}/tools/presets/vireldo-presets.exe")
set(wine_run "${VIRELDO_SOURCE_DIR}/cmake/wine-run.sh")
set(installer_tests "${CMAKE_CURRENT_LIST_DIR}/windows-installer")
set(installer_scratch "${VIRELDO_RELEASE_SCRATCH}/windows-installer")

# The Windows build's tolerance against the Linux renderer, and its reasons, are the Windows tests'.
file(STRINGS "${VIRELDO_SOURCE_DIR}/tests/windows/WindowsTests.cmake" tolerance_line
     REGEX "^set\\(VIRELDO_WINDOWS_TOLERANCE [^ ]+")
string(REGEX REPLACE "^set\\(VIRELDO_WINDOWS_TOLERANCE ([^ ]+).*" "\\1" VIRELDO_WINDOWS_TOLERANCE "${tolerance_line}")
if(NOT VIRELDO_WINDOWS_TOLERANCE)
    message(FATAL_ERROR "no VIRELDO_WINDOWS_TOLERANCE in tests/windows/WindowsTests.cmake")
endif()

# One prefix for the install, the sound and the uninstall, in that order (a fixture); the update
# tests have one of their own.
set(installed_prefix "${installer_scratch}/installed/prefix")
set(installed_work "${installer_scratch}/installed/work")
set(installed "${installed_prefix}/drive_c/Program Files")

add_test(NAME release.windows_installer.install
    COMMAND bash "${installer_tests}/installer-install.sh" "${installed_work}" "${windows_setup}" "${windows_zip}"
            "${VIRELDO_VERSION}" "${wine_run}" "${installed_prefix}" "${windows_host}")
add_test(NAME release.windows_installer.sound_matches_linux
    COMMAND bash "${VIRELDO_SOURCE_DIR}/tests/windows/sound-matches-linux.sh" "${installer_scratch}/installed/sound"
            "${VIRELDO_NATIVE_BUILD_DIR}" "${VIRELDO_WINDOWS_TOLERANCE}" "${wine_run}" "${installed_prefix}"
            "${installed}/Orvane/Vireldo TZ7351/tz7351-render.exe" "${windows_host}"
            "${installed}/Common Files/VST3/Vireldo TZ7351.vst3/Contents/x86_64-win/Vireldo TZ7351.vst3"
            "${installed}/VSTPlugins/Vireldo TZ7351.dll")
add_test(NAME release.windows_installer.uninstall
    COMMAND bash "${installer_tests}/installer-uninstall.sh" "${installed_work}" "${wine_run}" "${installed_prefix}")
set_tests_properties(release.windows_installer.install PROPERTIES FIXTURES_SETUP windows_installed)
set_tests_properties(release.windows_installer.sound_matches_linux PROPERTIES FIXTURES_REQUIRED windows_installed)
set_tests_properties(release.windows_installer.uninstall PROPERTIES FIXTURES_CLEANUP windows_installed)

add_test(NAME release.windows_installer.update
    COMMAND bash "${installer_tests}/installer-update.sh" "${installer_scratch}/update/work" "${windows_setup}"
            "${windows_zip}" "${VIRELDO_VERSION}" "${windows_presets_tool}" "${wine_run}" "${installer_scratch}/update/prefix")

add_test(NAME release.windows_installer.stripped_binaries
    COMMAND bash "${installer_tests}/installer-stripped-binaries.sh" "${installer_scratch}/stripped"
            "${windows_setup}" "${windows_zip}" "${windows_symbols_zip}")

# Every program under Wine sees a scratch home (the scripts set it too: that of their work folder);
# generous time on a loaded machine: a new prefix alone takes 10-20 s, an installer build for the
# update test 30 s.
set_tests_properties(release.windows_installer.install release.windows_installer.sound_matches_linux
                     release.windows_installer.uninstall PROPERTIES ENVIRONMENT "HOME=${installed_work}/home")
set_tests_properties(release.windows_installer.update PROPERTIES ENVIRONMENT "HOME=${installer_scratch}/update/work/home")
set_tests_properties(release.windows_installer.stripped_binaries PROPERTIES ENVIRONMENT "HOME=${installer_scratch}/home")
set_tests_properties(release.windows_installer.install release.windows_installer.sound_matches_linux
                     release.windows_installer.uninstall release.windows_installer.update
                     release.windows_installer.stripped_binaries PROPERTIES TIMEOUT 900)
