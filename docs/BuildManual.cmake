# Assembles the manual in WORK_DIR: fills the marked places of manual.md with the generated
# tables and the window's screenshot (when there is one), then pandoc -> HTML -> weasyprint -> PDF.
foreach(tool pandoc weasyprint)
    find_program(${tool}_program ${tool})
    if(NOT ${tool}_program)
        message(FATAL_ERROR "The manual needs ${tool}: scripts/install-deps.sh installs it")
    endif()
endforeach()

file(READ "${SOURCE_DIR}/manual.md" text)

# The tempo-sync table comes from the plug-in's own note-value table (written by vireldo-plots).
file(READ "${WORK_DIR}/plots/note-values.md" note_values)
string(REPLACE "<!-- note-values -->" "${note_values}" text "${text}")

execute_process(COMMAND "${PRESETS_TOOL}" table "${FACTORY_TABLE}"
                OUTPUT_VARIABLE factory_presets RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "vireldo-presets could not read ${FACTORY_TABLE}")
endif()
string(REPLACE "<!-- factory-presets -->" "${factory_presets}" text "${text}")

# The window: a screenshot from the editor's tests, when one has been taken.
if(EXISTS "${SCREENSHOT}")
    file(COPY_FILE "${SCREENSHOT}" "${WORK_DIR}/editor.png")
    string(REPLACE "<!-- editor-screenshot -->" "<figure class=\"screenshot\"><img src=\"editor.png\" alt=\"The Vireldo TZ7351 window\"><figcaption>The Vireldo TZ7351 window</figcaption></figure>" text "${text}")
else()
    message(STATUS "No window screenshot at ${SCREENSHOT}; the manual is built without it")
endif()

file(WRITE "${WORK_DIR}/manual.md" "${text}")
file(COPY_FILE "${SOURCE_DIR}/manual.css" "${WORK_DIR}/manual.css")

execute_process(COMMAND "${pandoc_program}" manual.md --standalone --toc --toc-depth=2 --columns=20
                        --css manual.css --from markdown --to html5 -o manual.html
                WORKING_DIRECTORY "${WORK_DIR}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "pandoc failed")
endif()

execute_process(COMMAND "${weasyprint_program}" manual.html "${OUTPUT}"
                WORKING_DIRECTORY "${WORK_DIR}" RESULT_VARIABLE result ERROR_VARIABLE messages)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "weasyprint failed: ${messages}")
endif()

message(STATUS "Manual: ${OUTPUT}")
