#!/usr/bin/python3
"""Draws the student panels' pictures into answer/res/images/ (run at development time; the output
is committed).

answer_question/panel.png: 640 x 224, the background of the answer and publish panels: a dark
rounded body with a tab on top in the middle. The panels draw it in five slices: the 80-pixel ends,
the 150-pixel tab in the middle and the two parts between, which they stretch; so the ends hold the
corners, the tab its whole shape, and the parts between are the same in every column.
answer_question/answerbar.png: 180 x 54, the collapsed bar (its alpha is the bar's shape).
answer_question/answer_right.png and answer_error.png: 158 x 50, a green badge with a check and a
red one with a cross. coin.png: 36 x 36, a gold coin. Drawn with 4 x 4 supersampling."""
import importlib.util
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
IMAGES = os.path.join(HERE, "..", "answer", "res", "images")

# The PNG writer of the palette's picture script.
_spec = importlib.util.spec_from_file_location(
    "palette_images", os.path.join(HERE, "..", "..", "palette", "tools", "make_images.py"))
PALETTE_TOOLS = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(PALETTE_TOOLS)

BODY = (36, 37, 42, 235)
EDGE = (255, 255, 255, 40)
GREEN = (68, 210, 125, 255)
RED = (239, 76, 79, 255)
WHITE = (255, 255, 255, 255)
GOLD = (253, 190, 73, 255)
GOLD_DARK = (222, 140, 30, 255)


def rounded_box_distance(x, y, x0, y0, x1, y1, r):
    """Signed distance to a rounded rectangle (negative inside)."""
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    hx, hy = (x1 - x0) / 2.0 - r, (y1 - y0) / 2.0 - r
    qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def panel_sample(x, y):
    # Body from y 51 to 214, corners of radius 16 inside the 80-pixel ends; the tab from y 10,
    # 130 wide inside the 150-pixel middle (245 to 395), joined to the body.
    body = rounded_box_distance(x, y, 4, 51, 636, 214, 16)
    tab = rounded_box_distance(x, y, 255, 10, 385, 90, 14)
    d = min(body, tab)
    if d > 0:
        return None
    return EDGE if d > -1.6 else BODY


def bar_sample(x, y):
    d = rounded_box_distance(x, y, 1, 1, 179, 53, 26)
    if d > 0:
        return None
    return EDGE if d > -1.6 else BODY


def badge_sample(colour, mark):
    def sample(x, y):
        if rounded_box_distance(x, y, 1, 1, 157, 49, 24) > 0:
            return None
        if mark(x, y):
            return WHITE
        return colour
    return sample


def check_mark(x, y):
    return min(segment_distance(x, y, 62, 25, 74, 36), segment_distance(x, y, 74, 36, 96, 14)) < 3.2


def cross_mark(x, y):
    return min(segment_distance(x, y, 66, 13, 92, 37), segment_distance(x, y, 92, 13, 66, 37)) < 3.2


def coin_sample(x, y):
    r = math.hypot(x - 18.0, y - 18.0)
    if r > 17.0:
        return None
    if r > 14.0 or 9.5 < r < 11.5:
        return GOLD_DARK
    return GOLD


def render(width, height, sample, grid=4):
    rows = []
    n = grid * grid
    for py in range(height):
        row = bytearray([0])  # filter: none
        for px in range(width):
            acc = [0.0, 0.0, 0.0]
            alpha = 0.0
            for sy in range(grid):
                for sx in range(grid):
                    c = sample(px + (sx + 0.5) / grid, py + (sy + 0.5) / grid)
                    if c:
                        a = c[3] / 255.0
                        alpha += a
                        for i in range(3):
                            acc[i] += c[i] * a
            if alpha > 0:
                row += bytes(round(acc[i] / alpha) for i in range(3))
                row.append(round(255 * alpha / n))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return b"".join(rows)


def write_png(path, width, height, raw):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    PALETTE_TOOLS.write_png(path, width, height, raw)


def main():
    pictures = [
        ("answer_question/panel.png", 640, 224, panel_sample),
        ("answer_question/answerbar.png", 180, 54, bar_sample),
        ("answer_question/answer_right.png", 158, 50, badge_sample(GREEN, check_mark)),
        ("answer_question/answer_error.png", 158, 50, badge_sample(RED, cross_mark)),
        ("coin.png", 36, 36, coin_sample),
    ]
    for name, width, height, sample in pictures:
        write_png(os.path.join(IMAGES, name), width, height, render(width, height, sample))
    return 0


if __name__ == "__main__":
    sys.exit(main())
