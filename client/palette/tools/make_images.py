#!/usr/bin/python3
"""Draws the palette's pictures into res/images/ (run at development time; the output is committed).

color_select.png: 10 x 10, the mark of the chosen colour: a green disc with a white rim and a
white check mark. check_mark.png: 14 x 14, the check of a ticked letter-marks box, dark on
transparent. uifeatrue/<kind>.png: 20 x 20, the courseware list's kind icons, a page with a folded
corner in the kind's colour and a light band across it. All drawn with 8 x 8 supersampling.
in_progress.gif: 14 x 14, the tool bar button's busy mark, a green dot that swells and shrinks
(10 frames a second, made by ffmpeg)."""
import math
import os
import struct
import subprocess
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
IMAGES = os.path.join(HERE, "..", "res", "images")
GREEN = (0, 215, 4)
WHITE = (255, 255, 255)

def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))

def color_select_sample(x, y):
    """Colour and coverage at one point of the 10 x 10 picture (y down)."""
    r = math.hypot(x - 5.0, y - 5.0)
    if r > 5.0:
        return None
    check = min(segment_distance(x, y, 2.6, 5.1, 4.3, 6.9), segment_distance(x, y, 4.3, 6.9, 7.5, 3.3))
    if r > 4.1 or check < 0.65:
        return WHITE
    return GREEN

def check_mark_sample(x, y):
    """A check in the panels' background colour, for the light box of a ticked check box."""
    if min(segment_distance(x, y, 3.2, 7.2, 5.9, 10.0), segment_distance(x, y, 5.9, 10.0, 11.0, 4.2)) < 0.95:
        return (45, 45, 45)
    return None

KIND_COLOURS = {
    "ppt": (232, 102, 60),
    "pdf": (232, 76, 61),
    "mp3": (155, 89, 214),
    "mp4": (2, 145, 255),
    "yql": (68, 210, 125),
    "unknow": (150, 150, 150),
}

def kind_sample(colour):
    """A page 14 wide from x 3 with its top-right corner folded, a light band across its middle."""
    def sample(x, y):
        if x < 3 or x > 17 or y < 1 or y > 19:
            return None
        if x - 12 > y - 1:  # the cut corner
            return None
        if x - 12 > y - 1 - 1.2:
            return WHITE
        if 11 <= y <= 13 and 6 <= x <= 14:
            return WHITE
        return colour
    return sample

def render(width, height, sample, grid=8):
    rows = []
    for py in range(height):
        row = bytearray([0])  # filter: none
        for px in range(width):
            acc = [0.0, 0.0, 0.0]
            covered = 0
            for sy in range(grid):
                for sx in range(grid):
                    c = sample(px + (sx + 0.5) / grid, py + (sy + 0.5) / grid)
                    if c:
                        covered += 1
                        for i in range(3):
                            acc[i] += c[i]
            if covered:
                row += bytes(round(acc[i] / covered) for i in range(3))
                row.append(round(255 * covered / (grid * grid)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return b"".join(rows)

def write_png(path, width, height, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                  + chunk(b"IEND", b""))

def write_busy_gif(path):
    dot = ("color=c=black@0.0:s=14x14:r=10:d=1,format=rgba,"
           "geq=r='68':g='210':b='125':a='255*lt(hypot(X-6.5\\,Y-6.5)\\,2.5+3*abs(sin(PI*T)))'")
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", dot, "-filter_complex",
                    "[0]split[a][b];[a]palettegen=reserve_transparent=1[p];[b][p]paletteuse=alpha_threshold=128",
                    "-loop", "0", path], check=True)

def main():
    os.makedirs(IMAGES, exist_ok=True)
    write_busy_gif(os.path.join(IMAGES, "in_progress.gif"))
    write_png(os.path.join(IMAGES, "color_select.png"), 10, 10, render(10, 10, color_select_sample))
    write_png(os.path.join(IMAGES, "check_mark.png"), 14, 14, render(14, 14, check_mark_sample))
    os.makedirs(os.path.join(IMAGES, "uifeatrue"), exist_ok=True)
    for kind, colour in KIND_COLOURS.items():
        write_png(os.path.join(IMAGES, "uifeatrue", kind + ".png"), 20, 20, render(20, 20, kind_sample(colour)))
    return 0

if __name__ == "__main__":
    sys.exit(main())
