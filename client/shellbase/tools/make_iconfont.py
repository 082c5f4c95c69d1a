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

def ellipse(cx, cy, rx, ry, clockwise, steps=64):
    pts = [(cx + rx * math.cos(2 * math.pi * i / steps), cy + ry * math.sin(2 * math.pi * i / steps))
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
    if name == "ellipse":
        return [ellipse(500, 300, 450, 300, True), ellipse(500, 300, 350, 200, False)]
    if name == "triangle":
        return [[(50, -100), (500, 720), (950, -100)], [(230, -30), (770, -30), (500, 470)]]
    if name == "ring-centre":
        return [circle(500, 300, 450, True), circle(500, 300, 350, False), circle(500, 300, 80, True)]
    if name == "ellipse-foci":
        return [ellipse(500, 300, 450, 300, True), ellipse(500, 300, 350, 200, False),
                circle(290, 300, 60, True), circle(710, 300, 60, True)]
    if name == "line":
        return [bar(120, -80, 880, 680, 90, True)]
    if name == "arrow":
        return [bar(120, -80, 760, 560, 90, True), [(880, 680), (560, 620), (820, 420)]]
    if name == "dashed-line":
        return [bar(120 + 200 * i, -80 + 200 * i, 240 + 200 * i, 40 + 200 * i, 90, True) for i in range(4)]
    if name == "dashed-square":
        dashes = []
        for i in range(4):
            a, b = 80 + 220 * i, 200 + 220 * i
            dashes += [rect(a, -120, b, -40, True), rect(a, 640, b, 720, True),
                       rect(80, a - 200, 160, b - 200, True), rect(840, a - 200, 920, b - 200, True)]
        return dashes
    if name == "trash":
        return [rect(150, 560, 850, 640, True), rect(400, 640, 600, 720, True),
                [(220, 520), (780, 520), (720, -120), (280, -120)], rect(360, -40, 420, 440, False),
                rect(470, -40, 530, 440, False), rect(580, -40, 640, 440, False)]
    if name == "page-x":
        return [rect(150, -120, 850, 720, True), rect(240, -30, 760, 630, False),
                bar(330, 60, 670, 540, 90, True), bar(330, 540, 670, 60, 90, True)]
    if name == "letter-t":
        return [rect(120, 600, 880, 720, True), rect(440, -120, 560, 600, True)]
    if name == "x":
        return [bar(180, -40, 820, 600, 110, True), bar(180, 600, 820, -40, 110, True)]
    if name == "maximise":
        return [rect(100, -100, 900, 700, True), rect(190, -10, 810, 610, False)]
    if name == "restore":
        return [rect(100, -100, 700, 500, True), rect(190, -10, 610, 410, False),
                rect(300, 500, 390, 700, True), rect(390, 610, 900, 700, True), rect(810, 100, 900, 610, True),
                rect(700, 100, 810, 190, True)]
    if name == "play":
        return [[(200, -100), (200, 700), (850, 300)]]
    if name == "pause":
        return [rect(200, -100, 400, 700, True), rect(600, -100, 800, 700, True)]
    speaker = [(80, 150), (80, 450), (260, 450), (520, 680), (520, -80), (260, 150)]
    if name == "speaker":
        return [speaker, rect(620, 200, 700, 400, True), rect(760, 80, 840, 520, True)]
    if name == "speaker-off":
        return [speaker, bar(620, 120, 900, 480, 80, True), bar(620, 480, 900, 120, 80, True)]
    if name == "replay":
        # Three quarters of a ring, open at the top left, with an arrow head at its open end.
        outer = [(500 + 420 * math.cos(math.radians(d)), 300 + 420 * math.sin(math.radians(d)))
                 for d in range(120, 420, 10)]
        inner = [(500 + 310 * math.cos(math.radians(d)), 300 + 310 * math.sin(math.radians(d)))
                 for d in range(410, 110, -10)]
        return [outer + inner, [(120, 560), (420, 660), (330, 360)]]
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
