# vyne_check_layer(<target> <layer>) makes <target> depend on a check, run on
# every build, that fails on an include the layer table (Layers.cmake) does
# not allow: of a layer the layer may not use, of a header that layer keeps
# to itself, or of a platform header in a layer that must not know the
# platform.
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

set(VYNE_LAYER_CHECK_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/CheckLayer.cmake)

function(vyne_check_layer TARGET LAYER)
    if(NOT LAYER IN_LIST VYNE_LAYERS)
        message(FATAL_ERROR "vyne_check_layer: ${LAYER} is not a layer")
    endif()
    set(check vyne_layer_check_${LAYER})
    if(NOT TARGET ${check})
        add_custom_target(${check}
            COMMAND ${CMAKE_COMMAND} -DLAYER=${LAYER} -DROOT=${PROJECT_SOURCE_DIR}/src
                -P ${VYNE_LAYER_CHECK_SCRIPT}
            COMMENT "Checking the includes of the ${LAYER} layer"
            VERBATIM)
    endif()
    add_dependencies(${TARGET} ${check})
endfunction()
