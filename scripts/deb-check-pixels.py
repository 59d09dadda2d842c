#!/usr/bin/env python3
"""Reads a PBM (P1 or P4) and checks its size and, when given, its black
pixels ("x,y x,y ..."); without them, that it has some ink at all.

Usage: deb-check-pixels.py FILE WIDTH HEIGHT [PIXELS]
"""
import sys


def read_pbm(path):
    data = open(path, "rb").read()
    fields, at = [], 0
    while len(fields) < 3:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at].decode())
    magic, width, height = fields[0], int(fields[1]), int(fields[2])
    at += 1  # the one whitespace after the header
    ink = set()
    if magic == "P4":
        row_bytes = (width + 7) // 8
        for y in range(height):
            row = data[at + y * row_bytes:at + (y + 1) * row_bytes]
            for x in range(width):
                if row[x // 8] >> (7 - x % 8) & 1:
                    ink.add((x, y))
    elif magic == "P1":
        bits = [c for c in data[at:].decode() if c in "01"]
        for i, bit in enumerate(bits[:width * height]):
            if bit == "1":
                ink.add((i % width, i // width))
    else:
        raise SystemExit(f"{path}: not a PBM ({magic})")
    return width, height, ink


def main():
    path, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    got_width, got_height, ink = read_pbm(path)
    if (got_width, got_height) != (width, height):
        print(f"deb-check:   {path}: {got_width} x {got_height}, not {width} x {height}")
        return 1
    if len(sys.argv) > 4:
        expected = {tuple(int(n) for n in p.split(",")) for p in sys.argv[4].split()}
        if ink != expected:
            print(f"deb-check:   missing {sorted(expected - ink)}, extra {sorted(ink - expected)[:20]}")
            return 1
        print(f"deb-check:   {width} x {height}, black exactly at the {len(expected)} pixels expected")
    else:
        if not ink:
            print(f"deb-check:   {path}: no ink")
            return 1
        print(f"deb-check:   {width} x {height}, {len(ink)} black pixels")
    return 0


sys.exit(main())
