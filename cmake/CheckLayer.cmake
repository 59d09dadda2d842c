cmake_minimum_required(VERSION 3.25)

# Fails when a source of one layer includes a header of a layer it may not
# use; see LayerCheck.cmake.
#
#   cmake -DLAYER=viewer -DDIRECTORY=src/viewer -DLAYERS=a,b -DUSES=a,b
#         -DPLATFORM_FREE=ON|OFF [-DPLATFORM_HEADERS=png.h,...]
#         [-DENTRY=main.cpp,... -DENTRY_USES=a,b] -P CheckLayer.cmake
#
# PLATFORM_HEADERS names the platform headers that a platform-free layer
# may include all the same.

string(REPLACE "," ";" layers "${LAYERS}")
string(REPLACE "," ";" uses "${USES}")
list(APPEND uses ${LAYER})
string(REPLACE "," ";" platform_headers "${PLATFORM_HEADERS}")
string(REPLACE "," ";" entry "${ENTRY}")
string(REPLACE "," ";" entry_uses "${ENTRY_USES}")
# Headers of the operating system, the terminal and the desktop, and of the
# libraries that draw or store pictures for a host or a converter.
set(platform_header_pattern
    "^(unistd|fcntl|termios|dirent|signal|poll|pthread|getopt|pty|utmp|langinfo|locale|dlfcn|spawn)\\.h$"
    "^csignal$"
    "^(sys|linux|X11|wayland|SDL2)/"
    "^SDL[A-Za-z_]*\\.h$"
    "^(png|zlib|chafa|vterm|tiffio|tiff|hpdf|sixel)\\.h$")

file(GLOB_RECURSE sources "${DIRECTORY}/*.h" "${DIRECTORY}/*.cpp")
set(faults "")
foreach(source IN LISTS sources)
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
        if(header MATCHES "^([a-z_]+)/")
            set(layer "${CMAKE_MATCH_1}")
            if(layer IN_LIST layers AND NOT layer IN_LIST allowed)
                list(APPEND faults "${source}: ${LAYER} may not include ${header}")
            endif()
        endif()
        if(knows_platform AND NOT header IN_LIST platform_headers)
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
