# The layers of src/: the folder of each, the layers it may include, and
# which of its headers the layers above it may include. Read when the build
# is set up (LayerCheck.cmake) and by the check itself (CheckLayer.cmake).
#
#   model     plain data and pure rules
#   fax       the fax format, decoder and encoder
#   services  console, file service, listing; the interfaces a host implements
#   viewer    the viewer's dialogue
#   codec     picture codecs (PNG); of the platform only the headers of the
#             libraries they wrap
#   host      what every host shares: host directories and drives, the event
#             pump's shape, the programs' entry and their command-line words
#   terminal  the terminal host (host/terminal)
#   window    the SDL window host (host/window)
#   web       the web page's host (host/web), built by emscripten for the
#             browser; all but its bridge to the page is plain C++
#   tools     the converters
#   app       the viewer program: its command line and the choice of host
#
# The terminal, the window and the web page are siblings: none may include
# another, and only the app sees them. A layer's own headers are always allowed; of a
# layer below only its public headers: "*" for every header (the layers
# whose headers are all interface), else the list, as paths in its folder.
set(VYNE_LAYERS model fax services viewer codec host terminal window web tools app)

set(VYNE_LAYER_DIR_terminal host/terminal)
set(VYNE_LAYER_DIR_window host/window)
set(VYNE_LAYER_DIR_web host/web)

set(VYNE_LAYER_USES_model "")
set(VYNE_LAYER_USES_fax model)
set(VYNE_LAYER_USES_services model fax)
set(VYNE_LAYER_USES_viewer model fax services)
set(VYNE_LAYER_USES_codec "")
set(VYNE_LAYER_USES_host model services)
set(VYNE_LAYER_USES_terminal model services host codec)
set(VYNE_LAYER_USES_window model services host)
set(VYNE_LAYER_USES_web model services host codec)
set(VYNE_LAYER_USES_tools model fax services codec host)
set(VYNE_LAYER_USES_app model fax services viewer host terminal window web)

set(VYNE_LAYER_PUBLIC_model "*")
set(VYNE_LAYER_PUBLIC_fax "*")
set(VYNE_LAYER_PUBLIC_services "*")
set(VYNE_LAYER_PUBLIC_viewer main_loop.h dialogue.h)
set(VYNE_LAYER_PUBLIC_codec "*")
set(VYNE_LAYER_PUBLIC_host command_words.h drives.h event_pump.h host_file.h key_queue.h
    program_entry.h)
set(VYNE_LAYER_PUBLIC_terminal terminal_session.h)
set(VYNE_LAYER_PUBLIC_window window_session.h)
set(VYNE_LAYER_PUBLIC_web page_session.h)
set(VYNE_LAYER_PUBLIC_tools "")
set(VYNE_LAYER_PUBLIC_app "")

# Layers that know nothing of terminals, windows, descriptors or Linux names;
# of those, the codecs may include the headers of the libraries they wrap.
set(VYNE_PLATFORM_FREE_LAYERS model fax services viewer codec app)
set(VYNE_LAYER_PLATFORM_HEADERS_codec png.h zlib.h)
