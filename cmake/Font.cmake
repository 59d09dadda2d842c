# Builds the glyph table of the 8 x 8 code page 437 font from its readable data file.
#
#   vyne_add_font_table(<target>)
#
# generates cp437_font_table.cpp in the calling directory's build tree from
# src/model/font/cp437_8x8.txt and adds it to <target>. The generated file includes
# "model/font8x8.h", so <target> must have src/ on its include path.

function(vyne_add_font_table TARGET)
    if(NOT TARGET ${TARGET})
        message(FATAL_ERROR "vyne_add_font_table: ${TARGET} is not a target")
    endif()

    set(script "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/GenerateFont.cmake")
    cmake_path(GET CMAKE_CURRENT_FUNCTION_LIST_DIR PARENT_PATH root)
    set(input "${root}/src/model/font/cp437_8x8.txt")
    set(output "${CMAKE_CURRENT_BINARY_DIR}/cp437_font_table.cpp")

    add_custom_command(
        OUTPUT "${output}"
        COMMAND "${CMAKE_COMMAND}" "-DINPUT=${input}" "-DOUTPUT=${output}" -P "${script}"
        DEPENDS "${input}" "${script}"
        COMMENT "Generating the code page 437 font table"
        VERBATIM)
    target_sources(${TARGET} PRIVATE "${output}")
endfunction()
