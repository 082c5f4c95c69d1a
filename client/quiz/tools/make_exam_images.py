#!/usr/bin/python3
"""Draws the exam windows' pictures into exam/res/images/ (run at development time; the output is
committed).

exam/radio_normal.png and radio_checked.png: 16 x 16 radio indicators, a grey ring and a red ring
with a red dot. exam/no_record.png: 118 x 98, a grey sheet with lines, the empty-state picture.
studyroom/content_delete.png and content_under_carrage.png: 44 x 18 tags of a deleted paper (red,
with a cross) and a withdrawn one (grey, with a downward arrow). Drawn with 4 x 4 supersampling."""
import importlib.util
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
IMAGES = os.path.join(HERE, "..", "exam", "res", "images")

# The shapes of the answer machine's picture script (which brings the palette's PNG writer).
_spec = importlib.util.spec_from_file_location("answer_images", os.path.join(HERE, "make_images.py"))
ANSWER_TOOLS = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(ANSWER_TOOLS)
rounded_box_distance = ANSWER_TOOLS.rounded_box_distance
segment_distance = ANSWER_TOOLS.segment_distance


def write_png(path, width, height, raw):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    ANSWER_TOOLS.PALETTE_TOOLS.write_png(path, width, height, raw)

GREY = (255, 255, 255, 128)
RED = (239, 76, 79, 255)
SHEET = (255, 255, 255, 40)
LINE = (255, 255, 255, 90)
TAG_GREY = (120, 120, 120, 255)
WHITE = (255, 255, 255, 255)


# Unlike the palette's, it weighs each sample by its own alpha.
def render(width, height, sample, grid=4):
    rows = []
    for y in range(height):
        row = bytearray([0])
        for x in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(grid):
                for sx in range(grid):
                    c = sample(x + (sx + 0.5) / grid, y + (sy + 0.5) / grid)
                    if c:
                        a = c[3] / 255.0
                        acc[0] += c[0] * a
                        acc[1] += c[1] * a
                        acc[2] += c[2] * a
                        acc[3] += a
            n = grid * grid
            alpha = acc[3] / n
            if alpha > 0:
                row += bytes([int(acc[0] / acc[3]), int(acc[1] / acc[3]), int(acc[2] / acc[3]), int(alpha * 255)])
            else:
                row += bytes([0, 0, 0, 0])
        rows.append(bytes(row))
    return b"".join(rows)


def radio_normal(x, y):
    d = math.hypot(x - 8, y - 8)
    return GREY if 5.6 < d < 7.2 else None


def radio_checked(x, y):
    d = math.hypot(x - 8, y - 8)
    return RED if (5.6 < d < 7.2 or d < 3.6) else None


def no_record(x, y):
    if rounded_box_distance(x, y, 30, 8, 88, 88, 6) > 0:
        return None
    for line_y in (30, 44, 58):
        if segment_distance(x, y, 42, line_y, 76, line_y) < 2.2:
            return LINE
    return SHEET


def tag(colour, mark):
    def sample(x, y):
        if rounded_box_distance(x, y, 0.5, 0.5, 43.5, 17.5, 4) > 0:
            return None
        return WHITE if mark(x, y) else colour
    return sample


def cross(x, y):
    return min(segment_distance(x, y, 17, 4, 27, 14), segment_distance(x, y, 27, 4, 17, 14)) < 1.4


def down_arrow(x, y):
    return min(segment_distance(x, y, 22, 3, 22, 14), segment_distance(x, y, 17, 9, 22, 14),
               segment_distance(x, y, 27, 9, 22, 14)) < 1.4


def main():
    for name, size, sample in (
            ("exam/radio_normal.png", (16, 16), radio_normal),
            ("exam/radio_checked.png", (16, 16), radio_checked),
            ("exam/no_record.png", (118, 98), no_record),
            ("studyroom/content_delete.png", (44, 18), tag(RED, cross)),
            ("studyroom/content_under_carrage.png", (44, 18), tag(TAG_GREY, down_arrow))):
        write_png(os.path.join(IMAGES, name), size[0], size[1], render(size[0], size[1], sample))


if __name__ == "__main__":
    main()
