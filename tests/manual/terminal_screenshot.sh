#!/usr/bin/env bash
# Shows a fax picture in a real terminal emulator under a virtual X server,
# and saves a screenshot of it: a look by eye at the pixel output that no
# terminal emulator in the automatic tests draws.
#   xterm: xterm's VT340 emulation, which draws sixel images;
#   kitty: kitty, which draws its own graphics protocol (software OpenGL).
#
# Needs Xvfb, xdotool, ImageMagick's import, and xterm (with xfonts-base) or
# kitty.
# Usage: tests/manual/terminal_screenshot.sh xterm|kitty [vyne binary] [screenshot.png]
set -euo pipefail

terminal=${1:-xterm}
vyne=$(realpath "${2:-build/src/app/vyne}")
shot=$(realpath -m "${3:-vyne-$terminal.png}")
screen=":${VYNE_XVFB_DISPLAY:-77}"

case $terminal in
xterm | kitty) ;;
*) echo "usage: $0 xterm|kitty [vyne binary] [screenshot.png]" >&2; exit 2 ;;
esac
for tool in "$terminal" Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is missing" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb_pid=
terminal_pid=
cleanup() {
    if [ -n "$terminal_pid" ]; then kill "$terminal_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# 32 bands of 640 columns in diagonal stripes, a "Kc" and four parameter
# characters before each band but the first, and Ctrl-Z at the end: one
# full screen, then the screen pause.
awk 'BEGIN {
    for (band = 0; band < 32; band++) {
        if (band > 0) printf "Kc0000"
        for (x = 0; x < 640; x++) printf (int((x + band * 6) / 24) % 2 ? "0" : "o")
    }
    printf "\032"
}' >"$work/STRIPES.FAX"

Xvfb "$screen" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY="$screen"
for _ in $(seq 50); do
    xdotool getmouselocation >/dev/null 2>&1 && break
    sleep 0.1
done

if [ "$terminal" = xterm ]; then
    xterm -ti vt340 -xrm 'XTerm*decTerminalID: vt340' -xrm 'XTerm*numColorRegisters: 16' \
        -geometry 80x25+0+0 -e sh -c 'cd "$1" && exec "$2"' vyne "$work" "$vyne" &
else
    LIBGL_ALWAYS_SOFTWARE=1 kitty --config NONE -o remember_window_size=no \
        -o initial_window_width=80c -o initial_window_height=25c \
        sh -c 'cd "$1" && exec "$2"' vyne "$work" "$vyne" &
fi
terminal_pid=$!
sleep 4
# Without a window manager the keyboard goes to the window under the pointer.
xdotool mousemove 200 200
xdotool type --delay 40 'STRIPES.FAX'
xdotool key Return
sleep 1
xdotool key Return  # format 1
sleep 3
import -window root "$shot"
echo "screenshot: $shot"

xdotool key space
sleep 0.5
xdotool type --delay 40 'n'
xdotool key Return
