# Encodes every NAME.PBM in PICTURES as the fax file NAME.DAT in SAMPLES
# with ENCODER.
file(GLOB pictures "${PICTURES}/*.PBM")
if(NOT pictures)
    message(FATAL_ERROR "no sample pictures in ${PICTURES}")
endif()
file(MAKE_DIRECTORY "${SAMPLES}")
foreach(picture IN LISTS pictures)
    cmake_path(GET picture STEM name)
    execute_process(
        COMMAND "${ENCODER}" "${picture}" "${SAMPLES}/${name}.DAT"
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "encoding ${picture} failed")
    endif()
endforeach()
