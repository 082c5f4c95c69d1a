#!/usr/bin/python3
"""Builds res/font/iconfont.ttf from res/font/iconfont-codepoints.txt with FontForge.

Run at development time: /usr/bin/python3 tools/make_iconfont.py (Debian: python3-fontforge).
Every glyph is simple line art in a 1000-unit em (ascent 800, descent 200)."""
import math
import os
import sys

import fontforge

HERE = os.path.dirname(os.path.abspath(__file__))
FONT_DIR = os.path.join(HERE, "..", "res", "font")

def circle(cx, cy, r, clockwise, steps=48):
    pts = [(cx + r * math.cos(2 * math.pi * i / steps), cy + r * math.sin(2 * math.pi * i / steps))
           for i in range(steps)]
    return pts[::-1] if clockwise else pts

def rect(x0, y0, x1, y1, clockwise):
    pts = [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]
    return pts[::-1] if clockwise else pts

def bar(x0, y0, x1, y1, width, clockwise):
    """A straight stroke from (x0, y0) to (x1, y1) as a quadrilateral."""
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)
    nx, ny = -dy / length * width / 2, dx / length * width / 2
    pts = [(x0 + nx, y0 + ny), (x0 - nx, y0 - ny), (x1 - nx, y1 - ny), (x1 + nx, y1 + ny)]
    return pts[::-1] if clockwise else pts

# TrueType outer contours run clockwise, holes counter-clockwise; FontForge corrects the
# direction afterwards, so only the nesting matters here.
def shape(name):
    disc = [circle(500, 300, 450, True)]
    if name == "dot":
        return [circle(500, 300, 300, True)]
    if name == "ring":
        return [circle(500, 300, 450, True), circle(500, 300, 330, False)]
    if name == "square":
        return [rect(80, -120, 920, 720, True), rect(180, -20, 820, 620, False)]
    if name == "circle-x":
        return disc + [bar(260, 60, 740, 540, 120, False), bar(260, 540, 740, 60, 120, False)]
    if name == "circle-i":
        return disc + [rect(445, 60, 555, 380, False), rect(445, 450, 555, 560, False)]
    if name == "circle-check":
        return disc + [bar(270, 310, 450, 140, 100, False), bar(430, 140, 740, 450, 100, False)]
    if name == "triangle-bang":
        tri = [(50, -120), (500, 740), (950, -120)]
        return [tri, rect(450, 120, 550, 480, False), rect(450, -40, 550, 60, False)]
    if name == "chevron":
        return [bar(300, 700, 700, 300, 120, True), bar(700, 300, 300, -100, 120, True)]
    if name == "chevron-left":
        return [bar(700, 700, 300, 300, 120, True), bar(300, 300, 700, -100, 120, True)]
    if name == "bars":
        return [rect(100, -100, 260, 300, True), rect(420, -100, 580, 500, True), rect(740, -100, 900, 700, True)]
    if name == "plus":
        return [rect(440, -100, 560, 700, True), rect(100, 240, 900, 360, True)]
    if name == "minus":
        return [rect(100, 240, 900, 360, True)]
    raise SystemExit("unknown shape: " + name)

def main():
    font = fontforge.font()
    font.fontname = font.familyname = font.fullname = "YqIconFont"
    font.encoding = "UnicodeFull"
    font.em = 1000
    font.ascent, font.descent = 800, 200
    with open(os.path.join(FONT_DIR, "iconfont-codepoints.txt"), encoding="utf-8") as listing:
        for line in listing:
            line = line.split("#", 1)[0].split()
            if not line:
                continue
            code = int(line[0][2:], 16)
            glyph = font.createChar(code, "uni%04X" % code)
            pen = glyph.glyphPen()
            for contour in shape(line[1]):
                pen.moveTo(contour[0])
                for point in contour[1:]:
                    pen.lineTo(point)
                pen.closePath()
            pen = None
            glyph.width = 1000
            glyph.removeOverlap()
            glyph.correctDirection()
    font.generate(os.path.join(FONT_DIR, "iconfont.ttf"))
    return 0

if __name__ == "__main__":
    sys.exit(main())
