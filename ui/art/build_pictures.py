#!/usr/bin/env python3
"""Turns the program's text pixel grids (ui/art/*.txt) into the .ico and .bmp files of its resources.

A grid file holds, in this order:
    size <width>x<height>
    colour <char> <RRGGBB> [name]      one line per character used; <RRGGBB> may be "transparent"
    pixels
    <height rows of <width> characters>
Lines starting with "#" before "pixels" are comments. Every colour is one of the 16 colours of
the standard Windows palette, so the pictures look the same on a 16-colour display.

    build_pictures.py icon  OUT.ico GRID     4-bit icon with its AND mask (transparent pixels)
    build_pictures.py bitmap OUT.bmp GRID    4-bit bitmap; no transparent pixels allowed
    build_pictures.py strip OUT.bmp GRID...  4-bit bitmap of the grids side by side, transparent
                                             pixels in the key colour magenta (FF00FF), which the
                                             grids themselves must not use
"""
import os
import struct
import sys

# The standard 16-colour palette in its usual DIB order.
PALETTE = [0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
           0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF]
STRIP_KEY = 0xFF00FF
TRANSPARENT = None


class GridError(Exception):
    pass


def read_grid(path):
    """Returns (width, height, rows), each row a list of RGB values or TRANSPARENT."""
    with open(path, encoding="utf-8") as source:
        lines = source.read().splitlines()
    size = None
    legend = {}
    for number, line in enumerate(lines, 1):
        where = f"{path}:{number}"
        if line == "pixels":
            break
        if not line.strip() or line.startswith("#"):
            continue
        words = line.split()
        if words[0] == "size" and len(words) == 2:
            width, _, height = words[1].partition("x")
            size = (int(width), int(height))
        elif words[0] == "colour" and len(words) >= 3 and len(words[1]) == 1:
            legend[words[1]] = TRANSPARENT if words[2] == "transparent" else int(words[2], 16)
            if legend[words[1]] not in PALETTE + [TRANSPARENT]:
                raise GridError(f"{where}: {words[2]} is not a colour of the 16-colour palette")
        else:
            raise GridError(f"{where}: expected 'size', 'colour' or 'pixels'")
    else:
        raise GridError(f"{path}: no 'pixels' line")
    if size is None:
        raise GridError(f"{path}: no 'size' line")
    width, height = size
    rows = lines[number:]
    if len(rows) != height:
        raise GridError(f"{path}: {len(rows)} pixel rows, expected {height}")
    pixels = []
    for row_number, row in enumerate(rows, number + 1):
        if len(row) != width:
            raise GridError(f"{path}:{row_number}: {len(row)} pixels, expected {width}")
        unknown = set(row) - legend.keys()
        if unknown:
            raise GridError(f"{path}:{row_number}: no colour for {''.join(sorted(unknown))!r}")
        pixels.append([legend[char] for char in row])
    return width, height, pixels


def padded(row_bytes):
    return row_bytes + b"\0" * (-len(row_bytes) % 4)


def four_bit_rows(rows):
    """Bottom-up DIB rows of palette indices, two pixels a byte."""
    data = b""
    for row in reversed(rows):
        indices = [PALETTE.index(colour) for colour in row] + [0]
        data += padded(bytes(indices[i] << 4 | indices[i + 1] for i in range(0, len(row), 2)))
    return data


def mask_rows(rows):
    """Bottom-up 1-bit AND mask rows: 1 where the pixel is transparent."""
    data = b""
    for row in reversed(rows):
        bits = [colour is TRANSPARENT for colour in row] + [False] * 7
        data += padded(bytes(sum(bits[i + b] << (7 - b) for b in range(8))
                             for i in range(0, len(row), 8)))
    return data


def info_header(width, height, image_size):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, image_size, 0, 0, 16, 0)


def palette_bytes():
    return b"".join(struct.pack("<BBBB", rgb & 0xFF, rgb >> 8 & 0xFF, rgb >> 16, 0)
                    for rgb in PALETTE)


def icon_file(width, height, rows):
    # The icon's colour bits hold black under transparent pixels, so the XOR step leaves the
    # screen as it is there.
    colour = four_bit_rows([[0 if c is TRANSPARENT else c for c in row] for row in rows])
    mask = mask_rows(rows)
    image = info_header(width, height * 2, len(colour) + len(mask)) + palette_bytes() + colour + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


def bitmap_file(width, height, rows):
    if any(colour is TRANSPARENT for row in rows for colour in row):
        raise GridError("a bitmap has no transparent pixels")
    bits = four_bit_rows(rows)
    offset = 14 + 40 + 64
    return (struct.pack("<2sIHHI", b"BM", offset + len(bits), 0, 0, offset)
            + info_header(width, height, len(bits)) + palette_bytes() + bits)


def strip_file(grids):
    height = grids[0][1]
    if any(grid[1] != height for grid in grids):
        raise GridError("the pictures of a strip have one height")
    if any(colour == STRIP_KEY for grid in grids for row in grid[2] for colour in row):
        raise GridError("a strip picture uses the key colour FF00FF")
    rows = [sum(([STRIP_KEY if c is TRANSPARENT else c for c in grid[2][y]] for grid in grids), [])
            for y in range(height)]
    return bitmap_file(len(rows[0]), height, rows)


def write_atomically(path, data):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    temporary = path + ".tmp"
    with open(temporary, "wb") as out:
        out.write(data)
    os.replace(temporary, path)


def main(arguments):
    if len(arguments) < 3 or arguments[0] not in ("icon", "bitmap", "strip"):
        print(__doc__, file=sys.stderr)
        return 2
    kind, out, sources = arguments[0], arguments[1], arguments[2:]
    try:
        grids = [read_grid(source) for source in sources]
        if kind == "strip":
            data = strip_file(grids)
        elif len(grids) != 1:
            raise GridError(f"an {kind} is made of one grid")
        else:
            data = icon_file(*grids[0]) if kind == "icon" else bitmap_file(*grids[0])
    except (GridError, ValueError) as error:
        print(f"build_pictures.py: {error}", file=sys.stderr)
        return 1
    write_atomically(out, data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
