# The window's pictures (resources/artwork), embedded with JUCE's binary data, each content once:
# pictures that come out identical (knobs drawn alike under two names) share one embedded copy,
# found by their content when the build is configured.
#
#   vireldo_add_artwork(<name> <picture files>...)
#
# makes <name>, the library that gives a program its table of pictures (OrvaneArtwork::embeddedFiles).
# A program whose VIRELDO_WITHOUT_PICTURES property is set gets an empty table instead: the processor's
# code can create the editor, so it comes along in the offline tools, but their pictures need not.
function(vireldo_add_artwork name)
    set(pictures ${ARGN})
    set(root "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/..")

    add_library(${name}None STATIC "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/artwork/NoPictures.cpp")
    target_include_directories(${name}None PRIVATE "${root}")
    add_library(${name} INTERFACE)

    if(NOT pictures)
        target_link_libraries(${name} INTERFACE ${name}None)
        return()
    endif()

    # Which pictures are equal depends on their content: a redrawn picture configures the build again.
    list(SORT pictures)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${pictures})

    set(distinct)
    set(names)
    foreach(picture IN LISTS pictures)
        file(SHA256 "${picture}" content)
        get_filename_component(file_name "${picture}" NAME)
        if(NOT DEFINED embedded_as_${content})
            set(embedded_as_${content} "${file_name}")
            list(APPEND distinct "${picture}")
        endif()
        string(APPEND names "{ \"${file_name}\", \"${embedded_as_${content}}\" },\n")
    endforeach()

    set(data ${name}Data)
    juce_add_binary_data(${data} HEADER_NAME BinaryData.h NAMESPACE BinaryData SOURCES ${distinct})
    # JUCE regenerates the embedded data only when the list of files changes; a redrawn picture must
    # re-embed it too.
    set(generated "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_${data}")
    add_custom_command(OUTPUT "${generated}/JuceLibraryCode/BinaryData1.cpp" APPEND DEPENDS ${distinct})

    # Each file name and the file whose embedded copy it reads; written only when it changes.
    file(CONFIGURE OUTPUT "${generated}/PictureNames.inc" CONTENT "@names@" @ONLY)
    target_sources(${data} PRIVATE "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/artwork/EmbeddedPictures.cpp")
    target_include_directories(${data} PRIVATE "${root}" "${generated}" "${generated}/JuceLibraryCode")
    # The pictures are the plug-in's own: keep their symbols out of the binaries' exported interface.
    set_target_properties(${data} ${name}None PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

    # Decided by the program being linked: its own property, whatever library asked for the pictures.
    target_link_libraries(${name} INTERFACE
        "$<IF:$<BOOL:$<TARGET_PROPERTY:VIRELDO_WITHOUT_PICTURES>>,${name}None,${data}>")
endfunction()
