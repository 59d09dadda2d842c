#!/usr/bin/env python3
"""Runs the viewer (the command given) in a pseudo-terminal of 80 x 25 as a
person would: waits for the banner and the file prompt, presses Return for
the help line, then Esc, and checks that the viewer ends with exit status 0.
"""
import codecs
import fcntl
import os
import pty
import re
import select
import struct
import sys
import termios
import time

BANNER = "KRT-4410 Fax View Test Program"
FILE_PROMPT = "File to display?"
HELP_LINE = "Type <Esc> to exit, or <Return> to continue..."
TIMEOUT = 10.0
ROWS, COLUMNS = 25, 80


class Screen:
    """Just enough of a terminal for the viewer's text: cursor positioning,
    erasing and printable characters on 25 rows of 80 cells; every other
    escape sequence (colours, modes, the start-up queries, images) is passed
    over."""

    SEQUENCE = re.compile(
        r"\x1b\[([0-9;?<=>]*)[ -/]*([@-~])"  # CSI
        r"|\x1b[\]P_^X].*?(?:\x07|\x1b\\)"  # OSC, DCS, APC, PM, SOS
        r"|\x1b[()*+].|\x1b.",
        re.S)

    def __init__(self):
        self.rows = [[" "] * COLUMNS for _ in range(ROWS)]
        self.row = self.column = 0
        self.pending = ""

    def feed(self, data):
        text = self.pending + data
        self.pending = ""
        at = 0
        while at < len(text):
            if text[at] == "\x1b":
                match = self.SEQUENCE.match(text, at)
                if match is None:  # cut off at the end of this read
                    self.pending = text[at:]
                    return
                if match.group(2):
                    self.control(match.group(1), match.group(2))
                at = match.end()
                continue
            self.put(text[at])
            at += 1

    def control(self, parameters, final):
        numbers = [int(n) if n.isdigit() else 0 for n in parameters.lstrip("?").split(";")]
        if final in "Hf":
            self.row = max(numbers[0], 1) - 1 if numbers else 0
            self.column = max(numbers[1], 1) - 1 if len(numbers) > 1 else 0
        elif final == "J" and numbers[0] == 2:
            self.rows = [[" "] * COLUMNS for _ in range(ROWS)]
        elif final == "K":
            self.rows[self.row][self.column:] = [" "] * (COLUMNS - self.column)

    def put(self, character):
        if character == "\r":
            self.column = 0
        elif character == "\n":
            self.row = min(self.row + 1, ROWS - 1)
        elif character >= " " and self.column < COLUMNS and self.row < ROWS:
            self.rows[self.row][self.column] = character
            self.column += 1

    def shows(self, text):
        return any(text in "".join(row) for row in self.rows)


def main():
    pid, fd = pty.fork()
    if pid == 0:
        os.execvp(sys.argv[1], sys.argv[1:])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
    screen = Screen()
    decoder = codecs.getincrementaldecoder("utf-8")("replace")

    def wait_for(*texts):
        end = time.monotonic() + TIMEOUT
        while time.monotonic() < end:
            if all(screen.shows(t) for t in texts):
                return True
            ready, _, _ = select.select([fd], [], [], 0.1)
            if ready:
                try:
                    screen.feed(decoder.decode(os.read(fd, 65536)))
                except OSError:
                    return False
        return False

    def step(name, ok):
        print(f"deb-check:   {name}: {'seen' if ok else 'NOT SEEN'}")
        if not ok:
            os.kill(pid, 9)
            os.waitpid(pid, 0)
            sys.exit(1)

    step(f'banner "{BANNER}" and "{FILE_PROMPT}"', wait_for(BANNER, FILE_PROMPT))
    os.write(fd, b"\r")
    step(f'Return: "{HELP_LINE}"', wait_for(HELP_LINE))
    os.write(fd, b"\x1b")
    end = time.monotonic() + TIMEOUT
    status = None
    while time.monotonic() < end:
        ready, _, _ = select.select([fd], [], [], 0.1)
        if ready:
            try:
                os.read(fd, 65536)
            except OSError:
                pass
        done, status = os.waitpid(pid, os.WNOHANG)
        if done:
            break
    else:
        step("the end after Esc", False)
    code = os.waitstatus_to_exitcode(status)
    print(f"deb-check:   Esc: the viewer ended with exit status {code}")
    return 0 if code == 0 else 1


sys.exit(main())
