# The web page, built by emscripten (emcmake cmake; see `make web`): the
# layers below the hosts as they are, of the codecs the PNG writer that needs
# no library, of the shared host its event pump, the web page's host and its
# entry, and the page's own files beside the program in the site folder.
include(${PROJECT_SOURCE_DIR}/cmake/Font.cmake)
include(${PROJECT_SOURCE_DIR}/cmake/LayerCheck.cmake)

# The program ends by an exception (ProgramEnd), caught in its entry.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# V8 runs a WebAssembly function in its baseline code first and uses the
# optimised code only from its next call on: a decoder loop inlined whole
# into one call would draw all of the first file in baseline code, twice as
# slowly. Inlined less, the loop's parts are called often enough to be
# optimised early in the first file (and run a little faster after it too).
add_compile_options("SHELL:-mllvm -inline-threshold=40")
# WebAssembly's 128-bit SIMD, which every current browser runs (Chromium and
# Firefox since 2021, Safari since 16.4), with emscripten's SSE2 headers over
# it: the decoder takes its SSE2 kernel, sixteen columns at a time, in place
# of the portable one's eight, and draws a file in a third less time.
add_compile_options(-msimd128 -msse2)

configure_file(${PROJECT_SOURCE_DIR}/cmake/version_text.h.in
    ${PROJECT_BINARY_DIR}/generated/version_text.h @ONLY)
include_directories(${PROJECT_BINARY_DIR}/generated)

set(VYNE_SITE ${PROJECT_BINARY_DIR}/site)

add_subdirectory(src/model)
add_subdirectory(src/fax)
add_subdirectory(src/services)
add_subdirectory(src/viewer)
add_subdirectory(src/codec)
add_subdirectory(src/host)
add_subdirectory(src/app)
