# The layers of src/ and what each may include, its own headers always.
# vyne_check_layer(<target> <layer>) makes <target> depend on a check, run on
# every build, that fails on an include of a layer the list does not allow,
# or on a platform header in a layer that must not know the platform.
#
#   model     plain data and pure rules
#   fax       the fax format, decoder and encoder
#   services  console, file service, listing; the interfaces a host implements
#   viewer    the viewer's dialogue
#   host      the platform: terminal, window, host directories
#   web       the web page's host, a sibling of the others (src/host/web)
#   tools     the converters
#   app       the web page's entry
#
# A layer lives in src/<name>, or where VYNE_LAYER_PATH_<name> says; a layer
# in another's directory is no part of that one, and its headers are told by
# their longer path ("host/web/page.h" is web's, "host/drives.h" host's).
#
# The program's entry, the files named after ENTRY, stands above every layer
# but the tools: it chooses the host the viewer runs on.
set(VYNE_LAYERS model fax services viewer host web tools app)
set(VYNE_LAYER_PATH_web "host/web")
set(VYNE_LAYER_USES_model "")
set(VYNE_LAYER_USES_fax "model")
set(VYNE_LAYER_USES_services "model;fax")
set(VYNE_LAYER_USES_viewer "model;fax;services")
set(VYNE_LAYER_USES_host "model;services")
set(VYNE_LAYER_USES_web "model;services")
set(VYNE_LAYER_USES_tools "model;fax;services;host")
set(VYNE_LAYER_USES_app "model;fax;services;viewer;web")
set(VYNE_ENTRY_USES "model;fax;services;viewer;host")
# Layers above the host know nothing of terminals, windows, browsers,
# descriptors or Linux names.
set(VYNE_PLATFORM_FREE_LAYERS model fax services viewer)

set(VYNE_LAYER_CHECK_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/CheckLayer.cmake)

function(vyne_check_layer TARGET LAYER)
    cmake_parse_arguments(PARSE_ARGV 2 ARG "" "" "ENTRY")
    if(NOT LAYER IN_LIST VYNE_LAYERS)
        message(FATAL_ERROR "vyne_check_layer: ${LAYER} is not a layer")
    endif()
    set(check vyne_layer_check_${LAYER})
    if(NOT TARGET ${check})
        set(paths "")
        foreach(layer IN LISTS VYNE_LAYERS)
            if(DEFINED VYNE_LAYER_PATH_${layer})
                list(APPEND paths "${layer}=${VYNE_LAYER_PATH_${layer}}")
            endif()
        endforeach()
        set(directory ${LAYER})
        if(DEFINED VYNE_LAYER_PATH_${LAYER})
            set(directory ${VYNE_LAYER_PATH_${LAYER}})
        endif()
        string(REPLACE ";" "," paths "${paths}")
        set(platform_free OFF)
        if(LAYER IN_LIST VYNE_PLATFORM_FREE_LAYERS)
            set(platform_free ON)
        endif()
        string(REPLACE ";" "," layers "${VYNE_LAYERS}")
        string(REPLACE ";" "," uses "${VYNE_LAYER_USES_${LAYER}}")
        string(REPLACE ";" "," ARG_ENTRY "${ARG_ENTRY}")
        string(REPLACE ";" "," VYNE_ENTRY_USES "${VYNE_ENTRY_USES}")
        add_custom_target(${check}
            COMMAND ${CMAKE_COMMAND}
                -DLAYER=${LAYER}
                -DDIRECTORY=${PROJECT_SOURCE_DIR}/src/${directory}
                "-DLAYERS=${layers}"
                "-DLAYER_PATHS=${paths}"
                "-DUSES=${uses}"
                -DPLATFORM_FREE=${platform_free}
                "-DENTRY=${ARG_ENTRY}"
                "-DENTRY_USES=${VYNE_ENTRY_USES}"
                -P ${VYNE_LAYER_CHECK_SCRIPT}
            COMMENT "Checking the includes of src/${LAYER}"
            VERBATIM)
    endif()
    add_dependencies(${TARGET} ${check})
endfunction()
