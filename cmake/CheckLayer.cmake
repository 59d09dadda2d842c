cmake_minimum_required(VERSION 3.25)

# Fails when a source of one layer includes a header of a layer it may not
# use; see LayerCheck.cmake.
#
#   cmake -DLAYER=viewer -DDIRECTORY=src/viewer -DLAYERS=a,b -DUSES=a,b
#         -DPLATFORM_FREE=ON|OFF [-DENTRY=main.cpp,... -DENTRY_USES=a,b]
#         [-DLAYER_PATHS=web=host/web,...] -P CheckLayer.cmake
#
# LAYER_PATHS names the layers that do not live in src/<name>: a layer inside
# another's directory (src/host/web inside src/host) is no part of it.

string(REPLACE "," ";" layers "${LAYERS}")
string(REPLACE "," ";" uses "${USES}")
list(APPEND uses ${LAYER})
string(REPLACE "," ";" entry "${ENTRY}")
string(REPLACE "," ";" entry_uses "${ENTRY_USES}")
string(REPLACE "," ";" layer_paths "${LAYER_PATHS}")

# The layer of a path under src/: the one whose path is the longest that
# holds it, else the one its first directory names.
function(layer_of path result)
    set(found "")
    set(found_length 0)
    foreach(entry IN LISTS layer_paths)
        string(REPLACE "=" ";" pair "${entry}")
        list(GET pair 0 name)
        list(GET pair 1 prefix)
        string(LENGTH "${prefix}" length)
        string(FIND "${path}" "${prefix}/" at)
        if(at EQUAL 0 AND length GREATER found_length)
            set(found ${name})
            set(found_length ${length})
        endif()
    endforeach()
    if(NOT found AND path MATCHES "^([a-z_]+)/")
        set(found ${CMAKE_MATCH_1})
    endif()
    set(${result} "${found}" PARENT_SCOPE)
endfunction()

set(own_path ${LAYER})
foreach(entry IN LISTS layer_paths)
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 name)
    if(name STREQUAL LAYER)
        list(GET pair 1 own_path)
    endif()
endforeach()
# Headers of the operating system, the terminal and the desktop, and of the
# libraries that draw or store pictures for a host or a converter.
set(platform_header_pattern
    "^(unistd|fcntl|termios|dirent|signal|poll|pthread|getopt|pty|utmp|langinfo|locale|dlfcn|spawn)\\.h$"
    "^csignal$"
    "^(sys|linux|X11|wayland|SDL2)/"
    "^SDL[A-Za-z_]*\\.h$"
    "^(png|zlib|chafa|vterm|tiffio|tiff|hpdf|sixel)\\.h$"
    "^emscripten(\\.h$|/)")

file(GLOB_RECURSE sources "${DIRECTORY}/*.h" "${DIRECTORY}/*.cpp")
set(faults "")
foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative "${DIRECTORY}" "${source}")
    layer_of("${own_path}/${relative}" source_layer)
    if(NOT source_layer STREQUAL LAYER)
        continue()
    endif()
    get_filename_component(name "${source}" NAME)
    set(allowed ${uses})
    set(knows_platform ${PLATFORM_FREE})
    if(name IN_LIST entry)
        set(allowed ${entry_uses})
        set(knows_platform OFF)
    endif()
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" header "${line}")
        layer_of("${header}" layer)
        if(layer IN_LIST layers AND NOT layer IN_LIST allowed)
            list(APPEND faults "${source}: ${LAYER} may not include ${header}")
        endif()
        if(knows_platform)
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
