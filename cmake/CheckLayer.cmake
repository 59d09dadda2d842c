cmake_minimum_required(VERSION 3.25)

# Fails when a source of a layer includes a header that the layer table
# does not allow it; see Layers.cmake.
#
#   cmake -DLAYER=viewer -DROOT=src [-DTABLE=Layers.cmake] -P CheckLayer.cmake
#
# ROOT holds the layers' folders. Headers are named from ROOT
# ("host/terminal/terminal_session.h"); a file belongs to the layer whose
# folder is the longest that holds it.

if(NOT TABLE)
    set(TABLE ${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)
endif()
include(${TABLE})

foreach(layer IN LISTS VYNE_LAYERS)
    if(NOT DEFINED VYNE_LAYER_DIR_${layer})
        set(VYNE_LAYER_DIR_${layer} ${layer})
    endif()
endforeach()

# The layer of a path from ROOT, into out; empty when no layer's folder
# holds it.
function(layer_of path out)
    set(found "")
    set(longest 0)
    foreach(layer IN LISTS VYNE_LAYERS)
        set(folder "${VYNE_LAYER_DIR_${layer}}/")
        string(LENGTH "${folder}" length)
        string(SUBSTRING "${path}" 0 ${length} start)
        if(start STREQUAL folder AND length GREATER longest)
            set(found ${layer})
            set(longest ${length})
        endif()
    endforeach()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Headers of the operating system, the terminal and the desktop, and of the
# libraries that draw or store pictures for a host or a converter.
set(platform_header_pattern
    "^(unistd|fcntl|termios|dirent|signal|poll|pthread|getopt|pty|utmp|langinfo|locale|dlfcn|spawn)\\.h$"
    "^csignal$"
    "^(sys|linux|X11|wayland|SDL2)/"
    "^SDL[A-Za-z_]*\\.h$"
    "^(png|zlib|chafa|vterm|tiffio|tiff|sixel)\\.h$"
    "^emscripten(\\.h$|/)")

set(uses ${VYNE_LAYER_USES_${LAYER}})
set(folder ${VYNE_LAYER_DIR_${LAYER}})
file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
set(faults "")
foreach(source IN LISTS sources)
    # A deeper layer's files are that layer's to check.
    layer_of("${source}" owner)
    if(NOT owner STREQUAL LAYER)
        continue()
    endif()
    file(STRINGS "${ROOT}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" header "${line}")
        layer_of("${header}" used)
        if(used AND NOT used STREQUAL LAYER)
            set(public ${VYNE_LAYER_PUBLIC_${used}})
            string(LENGTH "${VYNE_LAYER_DIR_${used}}/" length)
            string(SUBSTRING "${header}" ${length} -1 inside)
            if(NOT used IN_LIST uses)
                list(APPEND faults "${source}: ${LAYER} may not include ${header}")
            elseif(NOT public STREQUAL "*" AND NOT inside IN_LIST public)
                list(APPEND faults
                     "${source}: ${header} is not a public header of ${used}")
            endif()
        endif()
        if(LAYER IN_LIST VYNE_PLATFORM_FREE_LAYERS
           AND NOT header IN_LIST VYNE_LAYER_PLATFORM_HEADERS_${LAYER})
            foreach(pattern IN LISTS platform_header_pattern)
                if(header MATCHES "${pattern}")
                    list(APPEND faults "${source}: ${LAYER} may not know the platform (${header})")
                endif()
            endforeach()
        endif()
    endforeach()
endforeach()

# Each fault on a line of its own, as it stands (an error message would be
# wrapped), then the failure.
if(faults)
    foreach(fault IN LISTS faults)
        message(NOTICE "${fault}")
    endforeach()
    message(FATAL_ERROR "Layer check failed")
endif()
