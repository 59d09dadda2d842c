#!/usr/bin/env bash
# Shows a fax picture in xterm's VT340 emulation, which draws sixel images,
# under a virtual X server, and saves a screenshot of it: a look by eye at
# the pixel output that no terminal emulator in the automatic tests draws.
#
# Needs xterm, Xvfb, xdotool and ImageMagick's import.
# Usage: tests/manual/xterm_sixel_screenshot.sh [vyne binary] [screenshot.png]
set -euo pipefail

vyne=$(realpath "${1:-build/src/viewer/vyne}")
shot=$(realpath -m "${2:-vyne-sixel.png}")
screen=":${VYNE_XVFB_DISPLAY:-77}"

for tool in xterm Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is missing" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb_pid=
xterm_pid=
cleanup() {
    if [ -n "$xterm_pid" ]; then kill "$xterm_pid" 2>/dev/null || true; fi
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

xterm -ti vt340 -xrm 'XTerm*decTerminalID: vt340' -xrm 'XTerm*numColorRegisters: 16' \
    -geometry 80x25+0+0 -e sh -c 'cd "$1" && exec "$2"' vyne "$work" "$vyne" &
xterm_pid=$!
sleep 2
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
