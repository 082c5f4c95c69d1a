#!/usr/bin/python3
"""Draws the capture tools' icons into img/buttonIconsWhite/ and img/buttonIconsBlack/.

Run at development time, only when the table below changes (the output is committed):
    /usr/bin/python3 screencapture/tools/make_icons.py
Needs the Debian packages python3-fontforge and fonts-materialdesignicons-webfont.

Each icon is one glyph of the Material Design Icons webfont (icons CC BY 4.0, font SIL Open Font
License 1.1; see img/buttonIcons-LICENSE.txt), by its name in the package's style sheet. The glyph's
24-unit design square becomes a 48 x 48 picture (4 x 4 samples a pixel, non-zero winding): white on
a transparent ground for dark backgrounds, black for light ones.
"""
import os
import re
import struct
import sys
import zlib

os.environ.setdefault("SOURCE_DATE_EPOCH", "1704067200")

import fontforge  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
IMG = os.path.join(HERE, "..", "img")
FONT = "/usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf"
NAMES = "/usr/share/fonts-materialdesignicons-webfont/css/materialdesignicons.css"
SIZE = 48
SAMPLES = 4

# File name the library asks for -> glyph name in the icon set.
ICONS = {
    "pencil.png": "pencil",
    "line.png": "vector-line",
    "arrow-bottom-left.png": "arrow-bottom-left",
    "square-outline.png": "checkbox-blank-outline",
    "square.png": "checkbox-blank",
    "circle-outline.png": "checkbox-blank-circle-outline",
    "marker.png": "marker",
    "size_indicator.png": "ruler",
    "cursor-move.png": "cursor-move",
    "undo-variant.png": "undo-variant",
    "redo-variant.png": "redo-variant",
    "content-copy.png": "content-copy",
    "content-save.png": "content-save",
    "close.png": "close",
    "cloud-upload.png": "cloud-upload",
    "send.png": "send",
    "blur.png": "blur",
    "pin.png": "pin",
    "open_with.png": "open-in-app",
    # Tabs of the configuration window.
    "graphics.png": "palette",
    "name_edition.png": "rename-box",
    "config.png": "settings",
}

COLOURS = {"buttonIconsWhite": (255, 255, 255), "buttonIconsBlack": (0, 0, 0)}   # in this order


def code_points():
    with open(NAMES, encoding="utf-8") as sheet:
        return {m.group(1): int(m.group(2), 16)
                for m in re.finditer(r'\.mdi-([a-z0-9-]+):before\s*\{\s*content:\s*"\\([0-9A-Fa-f]+)"', sheet.read())}


def polygons(glyph, em, ascent):
    """The glyph's contours as closed polygons in picture pixels (quadratic curves flattened)."""
    scale = SIZE / em
    result = []
    for contour in glyph.foreground:
        points = [(p.x, p.y, p.on_curve) for p in contour]
        if not points:
            continue
        # Start on an on-curve point; two off-curve points in a row imply one on the curve between.
        start = next((i for i, p in enumerate(points) if p[2]), None)
        if start is None:
            a, b = points[0], points[1]
            points.insert(1, ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, True))
            start = 1
        points = points[start:] + points[:start]
        expanded = []
        for i, p in enumerate(points):
            q = points[(i + 1) % len(points)]
            expanded.append(p)
            if not p[2] and not q[2]:
                expanded.append(((p[0] + q[0]) / 2, (p[1] + q[1]) / 2, True))
        line = []
        i = 0
        while i < len(expanded):
            p = expanded[i]
            nxt = expanded[(i + 1) % len(expanded)]
            if p[2] and not nxt[2]:
                end = expanded[(i + 2) % len(expanded)]
                for step in range(8):
                    t = step / 8
                    x = (1 - t) ** 2 * p[0] + 2 * t * (1 - t) * nxt[0] + t * t * end[0]
                    y = (1 - t) ** 2 * p[1] + 2 * t * (1 - t) * nxt[1] + t * t * end[1]
                    line.append((x, y))
                i += 2
            else:
                line.append((p[0], p[1]))
                i += 1
        result.append([(x * scale, (ascent - y) * scale) for x, y in line])
    return result


def coverage(shapes):
    edges = []
    for shape in shapes:
        for i, (x0, y0) in enumerate(shape):
            x1, y1 = shape[(i + 1) % len(shape)]
            if y0 != y1:
                edges.append((x0, y0, x1, y1))
    alpha = []
    for py in range(SIZE):
        for px in range(SIZE):
            hits = 0
            for sy in range(SAMPLES):
                y = py + (sy + 0.5) / SAMPLES
                crossings = [(x0 + (y - y0) * (x1 - x0) / (y1 - y0), 1 if y1 > y0 else -1)
                             for x0, y0, x1, y1 in edges if min(y0, y1) <= y < max(y0, y1)]
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) / SAMPLES
                    if sum(w for cx, w in crossings if cx < x) != 0:
                        hits += 1
            alpha.append(hits * 255 // (SAMPLES * SAMPLES))
    return alpha


def png(path, colour, alpha):
    rows = b"".join(b"\0" + b"".join(bytes(colour) + bytes((a,)) for a in alpha[y * SIZE:(y + 1) * SIZE])
                    for y in range(SIZE))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        out.write(chunk(b"IEND", b""))


def write_resources():
    """The resource set that ships the pictures (buttonicons.qrc beside the library's sources)."""
    lines = ["<RCC>",
             "    <!-- Icons of the tools, for dark (white) and light (black) backgrounds: made by tools/make_icons.py -->",
             '    <qresource prefix="/">']
    for folder in COLOURS:
        lines += ["        <file>img/%s/%s</file>" % (folder, name) for name in sorted(ICONS)]
    lines += ["    </qresource>", "</RCC>", ""]
    with open(os.path.join(HERE, "..", "buttonicons.qrc"), "w", encoding="utf-8") as qrc:
        qrc.write("\n".join(lines))


def main():
    font = fontforge.open(FONT)
    codes = code_points()
    for folder in COLOURS:
        os.makedirs(os.path.join(IMG, folder), exist_ok=True)
    for file_name, icon in sorted(ICONS.items()):
        if icon not in codes:
            sys.exit("no icon named " + icon)
        alpha = coverage(polygons(font[codes[icon]], font.em, font.ascent))
        for folder, colour in COLOURS.items():
            png(os.path.join(IMG, folder, file_name), colour, alpha)
        print(file_name, "<-", icon)
    write_resources()


if __name__ == "__main__":
    main()
