# Turns the readable font file into a C++ table of 256 glyphs.
#
#   cmake -DINPUT=font.txt -DOUTPUT=table.cpp -P GenerateFont.cmake
#
# Each glyph line holds the code in hex, then its eight rows from top to bottom as
# two-digit hex bytes, then an optional comment. Lines starting with # and blank lines
# are skipped. Any other line that does not fit, a code given twice and a code left out
# all stop the build.

if(NOT DEFINED INPUT OR NOT DEFINED OUTPUT)
    message(FATAL_ERROR "GenerateFont.cmake: pass -DINPUT=<font file> -DOUTPUT=<cpp file>")
endif()
if(NOT EXISTS "${INPUT}")
    message(FATAL_ERROR "GenerateFont.cmake: font file ${INPUT} does not exist")
endif()

file(READ "${INPUT}" content)

# CMake lists split on ';' and treat '[', ']' and '\' specially, so these characters,
# which may appear in comments, are replaced before the text is split into lines. The
# replacement is not a hex digit, so a line using one of them where a byte belongs
# still fails to parse.
string(REPLACE "\r" "" content "${content}")
string(REPLACE ";" "_" content "${content}")
string(REPLACE "[" "_" content "${content}")
string(REPLACE "]" "_" content "${content}")
string(REPLACE "\\" "_" content "${content}")
string(REPLACE "\n" ";" lines "${content}")

set(hex "[0-9A-Fa-f][0-9A-Fa-f]")
set(sep "[ \t]+")
set(glyph_regex "^(${hex})${sep}(${hex})${sep}(${hex})${sep}(${hex})${sep}(${hex})")
string(APPEND glyph_regex "${sep}(${hex})${sep}(${hex})${sep}(${hex})${sep}(${hex})")

set(line_number 0)
foreach(line IN LISTS lines)
    math(EXPR line_number "${line_number} + 1")
    string(STRIP "${line}" stripped)
    if(stripped STREQUAL "" OR stripped MATCHES "^#")
        continue()
    endif()

    set(where "${INPUT}:${line_number}")
    if(NOT stripped MATCHES "${glyph_regex}")
        message(FATAL_ERROR "${where}: expected a code and eight row bytes in hex, got: ${line}")
    endif()
    string(TOLOWER "${CMAKE_MATCH_1}" code)
    set(rows "")
    foreach(index RANGE 2 9)
        string(TOLOWER "${CMAKE_MATCH_${index}}" row)
        list(APPEND rows "0x${row}")
    endforeach()

    # Whatever follows the eighth byte is a comment and must be set apart by spaces. A
    # comment may not start with another byte: that is a glyph with too many rows.
    string(LENGTH "${CMAKE_MATCH_0}" matched_length)
    string(SUBSTRING "${stripped}" ${matched_length} -1 rest)
    if(NOT rest STREQUAL "" AND NOT rest MATCHES "^[ \t]")
        message(FATAL_ERROR "${where}: malformed row byte in: ${line}")
    endif()
    string(STRIP "${rest}" rest)
    if(rest MATCHES "^${hex}([ \t]|$)")
        message(FATAL_ERROR "${where}: more than eight row bytes in: ${line}")
    endif()

    if(DEFINED glyph_${code})
        message(FATAL_ERROR "${where}: code ${code} is already given on line ${line_of_${code}}")
    endif()
    list(JOIN rows ", " glyph_${code})
    set(line_of_${code} ${line_number})
endforeach()

set(table "")
set(missing "")
foreach(value RANGE 0 255)
    math(EXPR code "${value}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${code}" 2 -1 code)
    string(LENGTH "${code}" code_length)
    if(code_length LESS 2)
        set(code "0${code}")
    endif()
    if(NOT DEFINED glyph_${code})
        list(APPEND missing "${code}")
        continue()
    endif()
    string(APPEND table "    Glyph{${glyph_${code}}},  // 0x${code}\n")
endforeach()

if(missing)
    list(JOIN missing " " missing)
    message(FATAL_ERROR "${INPUT}: no glyph for code(s) ${missing}")
endif()

get_filename_component(input_name "${INPUT}" NAME)
file(WRITE "${OUTPUT}" "// Generated from ${input_name} by GenerateFont.cmake. Do not edit.

#include \"model/font8x8.h\"

namespace vyne {

namespace {

constexpr std::array<Glyph, 256> kGlyphs{
${table}};

}  // namespace

const Glyph& glyphFor(std::uint8_t code) {
    return kGlyphs[code];
}

}  // namespace vyne
")
