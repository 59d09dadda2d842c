"""Reading the page's screen back: its pixels, its text through the font's
data file, and the pictures vyne-render writes (PBM, PNG) to compare with."""
import os
import struct
import zlib

WIDTH = 640
HEIGHT = 200
# The picture's rows: 32 bands of six above the prompt line.
PICTURE_ROWS = 192
COLUMNS = 80
CELL = 8

# The canvas's pixels as letters, row after row: . black, g light grey (the
# text screen's 0xAAAAAA), W white, ? anything else.
CANVAS_LETTERS = """(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, 640, 200).data;
    const letters = [];
    for (let i = 0; i < data.length; i += 4) {
        const r = data[i], g = data[i + 1], b = data[i + 2];
        letters.push(r === 0 && g === 0 && b === 0 ? '.'
                     : r === 170 && g === 170 && b === 170 ? 'g'
                     : r === 255 && g === 255 && b === 255 ? 'W' : '?');
    }
    return letters.join('');
})()"""


def canvas_rows(tab):
    letters = tab.evaluate(CANVAS_LETTERS)
    return [letters[y * WIDTH:(y + 1) * WIDTH] for y in range(HEIGHT)]


def load_font(path):
    """The glyphs of the font's data file: eight row bytes to a code. Where
    codes share a glyph (the blanks), the printable ASCII one reads it."""
    glyphs = {}
    with open(path, encoding='utf-8') as font:
        for line in font:
            fields = line.split()
            if not fields or line.startswith('#'):
                continue
            code = int(fields[0], 16)
            rows = tuple(int(value, 16) for value in fields[1:9])
            if rows not in glyphs or (32 <= code < 127 and not 32 <= glyphs[rows] < 127):
                glyphs[rows] = code
    return glyphs


def text_row(rows, font, row):
    """The text of screen row (1 to 25): each cell's code as a character
    (code page 437 codes above 127 as Latin-1 characters), '_' for a cell
    that is no glyph, such as one under the lit cursor."""
    text = []
    top = (row - 1) * CELL
    for column in range(COLUMNS):
        left = column * CELL
        glyph = tuple(
            sum(0x80 >> x for x in range(CELL) if rows[top + y][left + x] != '.')
            for y in range(CELL))
        code = font.get(glyph)
        text.append('_' if code is None else chr(code))
    return ''.join(text)


def shown_text(rows, font, row):
    """A row's text without the blanks and the cursor at its end."""
    return text_row(rows, font, row).rstrip(' _')


def read_pbm(path):
    """A binary PBM's rows as strings of '1' (black) and '0'."""
    with open(path, 'rb') as pbm:
        data = pbm.read()
    fields = []
    at = 0
    while len(fields) < 3:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b'#':
            at = data.index(b'\n', at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    assert fields[0] == b'P4', path
    width, height = int(fields[1]), int(fields[2])
    at += 1
    stride = (width + 7) // 8
    return [''.join(f'{byte:08b}' for byte in data[at + y * stride:at + (y + 1) * stride])[:width]
            for y in range(height)]


def read_png(path):
    """A greyscale or RGB(A) PNG of 8 bits, or greyscale of 1 bit: its size,
    its chunks by type, and its rows as lists of grey or (r, g, b) values."""
    with open(path, 'rb') as png:
        data = png.read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', path
    chunks = {}
    at = 8
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        (crc,) = struct.unpack('>I', data[at + 8 + length:at + 12 + length])
        assert zlib.crc32(kind + body) == crc, f'{path}: bad CRC in {kind}'
        chunks.setdefault(kind.decode(), []).append(body)
        at += 12 + length
    width, height, depth, colour = struct.unpack('>IIBB', chunks['IHDR'][0][:10])
    channels = {0: 1, 2: 3, 6: 4}[colour]
    bits = depth * channels
    stride = (width * bits + 7) // 8
    step = max(1, bits // 8)
    raw = zlib.decompress(b''.join(chunks['IDAT']))
    rows = []
    previous = bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        row = unfilter(line[0], bytearray(line[1:]), previous, step)
        rows.append(pixels_of(row, width, depth, channels))
        previous = row
    return width, height, chunks, rows


def unfilter(kind, row, previous, step):
    for i in range(len(row)):
        left = row[i - step] if i >= step else 0
        up = previous[i]
        corner = previous[i - step] if i >= step else 0
        if kind == 1:
            row[i] = (row[i] + left) & 0xFF
        elif kind == 2:
            row[i] = (row[i] + up) & 0xFF
        elif kind == 3:
            row[i] = (row[i] + (left + up) // 2) & 0xFF
        elif kind == 4:
            guess = left + up - corner
            near = min((abs(guess - left), 0, left), (abs(guess - up), 1, up),
                       (abs(guess - corner), 2, corner))
            row[i] = (row[i] + near[2]) & 0xFF
    return row


def pixels_of(row, width, depth, channels):
    if depth == 1:
        return [(row[x // 8] >> (7 - x % 8)) & 1 for x in range(width)]
    if channels == 1:
        return list(row[:width])
    return [tuple(row[x * channels:x * channels + 3]) for x in range(width)]


def rendered_pages(render, fax_file, format_number, directory):
    """vyne-render --pages of a file in a format: each screen's rows."""
    import subprocess
    base = os.path.splitext(os.path.basename(fax_file))[0].lower()
    pattern = os.path.join(directory, f'{base}-{format_number}-%03d.pbm')
    subprocess.run([render, '--format', str(format_number), '--pages', fax_file, pattern],
                   check=True, stdout=subprocess.DEVNULL)
    pages = []
    number = 1
    while os.path.exists(pattern % number):
        pages.append(read_pbm(pattern % number))
        number += 1
    return pages
