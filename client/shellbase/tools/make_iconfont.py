#!/usr/bin/python3
"""Builds res/font/iconfont.ttf from res/font/iconfont-codepoints.txt with FontForge.

Run at development time, only when the table changes: /usr/bin/python3 tools/make_iconfont.py
(Debian: python3-fontforge, fonts-material-design-icons-iconfont, fonts-fork-awesome).

Every glyph is taken from one of two icon sets, by icon name:
  md:NAME  Material Icons (Apache License 2.0), names as in the package's _variables.scss
  fa:NAME  Fork Awesome (SIL Open Font License 1.1), ids as in the package's icons.yml
A recipe is one icon or several joined by "+", drawn over each other. Each icon may be followed by
operations, applied in order on a 24-unit design square (y up, centre 12,12):
  /scale(s) or /scale(sx,sy)   about the centre
  /rot(deg)                    counter-clockwise about the centre
  /move(dx,dy)
  /slash                       struck through from top left to bottom right, as "off" icons are
Material icons keep their own placement in that square; Fork Awesome icons are fitted into the
middle 18 units. The square becomes the whole em of the font (1000 units, ascent 800, descent 200).
"""
import math
import os
import re
import sys

# Fixed time stamps: the same table gives the same file.
os.environ.setdefault("SOURCE_DATE_EPOCH", "1704067200")

import fontforge  # noqa: E402
import psMat  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
FONT_DIR = os.path.join(HERE, "..", "res", "font")

MATERIAL_TTF = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"
MATERIAL_NAMES = "/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss"
FORK_TTF = "/usr/share/fonts/truetype/fork-awesome/forkawesome-webfont.ttf"
FORK_NAMES = "/usr/share/fonts-fork-awesome/icons.yml"

GRID = 24.0
FORK_BOX = 18.0
# Outlines are worked on at 100 units per design unit: FontForge's overlap removal and
# exclusion lose small features at coarse coordinates.
UNIT = 100.0
SIDE = GRID * UNIT
EM, ASCENT, DESCENT = 1000, 800, 200

COPYRIGHT = ("YqIconFont: glyphs of Material Icons (Copyright 2018 Google, Inc.; Apache License 2.0) and of "
             "Fork Awesome (Copyright 2012-2018 Dave Gandy, 2018 Fork Awesome; SIL Open Font License 1.1), "
             "scaled, moved and in places combined. See iconfont-LICENSE.txt.")


def material_names():
    with open(MATERIAL_NAMES, encoding="utf-8") as listing:
        return {m.group(1): int(m.group(2), 16)
                for m in re.finditer(r'"([a-z0-9_]+)":\s*([0-9a-f]+)', listing.read())}


def fork_names():
    names, current = {}, None
    with open(FORK_NAMES, encoding="utf-8") as listing:
        for line in listing:
            m = re.match(r"\s+id:\s+(\S+)", line)
            if m:
                current = m.group(1)
            m = re.match(r"\s+unicode:\s+([0-9a-f]+)", line)
            if m and current:
                names[current] = int(m.group(1), 16)
    return names


class IconSets:
    def __init__(self):
        self.fonts = {"md": fontforge.open(MATERIAL_TTF), "fa": fontforge.open(FORK_TTF)}
        self.names = {"md": material_names(), "fa": fork_names()}

    def layer(self, ref):
        """The icon's outline in the design square."""
        kind, _, name = ref.partition(":")
        if kind not in self.fonts:
            raise SystemExit("unknown icon set in " + ref)
        if name not in self.names[kind]:
            raise SystemExit("no icon " + ref)
        font = self.fonts[kind]
        code = self.names[kind][name]
        if code not in font:
            raise SystemExit("the font has no glyph for " + ref)
        layer = font[code].foreground.dup()
        if kind == "md":
            s = SIDE / font.em
            layer.transform(psMat.compose(psMat.translate(0, font.descent), psMat.scale(s)))
        else:
            x0, y0, x1, y1 = layer.boundingBox()
            s = FORK_BOX * UNIT / max(x1 - x0, y1 - y0)
            layer.transform(psMat.compose(psMat.translate(-(x0 + x1) / 2, -(y0 + y1) / 2),
                                          psMat.compose(psMat.scale(s), psMat.translate(SIDE / 2, SIDE / 2))))
        return layer


def about_centre(matrix):
    return psMat.compose(psMat.translate(-SIDE / 2, -SIDE / 2),
                         psMat.compose(matrix, psMat.translate(SIDE / 2, SIDE / 2)))


def bar(x0, y0, x1, y1, width):
    """A straight stroke from (x0, y0) to (x1, y1) (design units), as one closed contour."""
    x0, y0, x1, y1, width = (v * UNIT for v in (x0, y0, x1, y1, width))
    length = math.hypot(x1 - x0, y1 - y0)
    nx, ny = -(y1 - y0) / length * width / 2, (x1 - x0) / length * width / 2
    contour = fontforge.contour()
    contour.is_quadratic = True
    for x, y in ((x0 + nx, y0 + ny), (x0 - nx, y0 - ny), (x1 - nx, y1 - ny), (x1 + nx, y1 + ny)):
        contour += fontforge.point(x, y)
    contour.closed = True
    if not contour.isClockwise():
        contour.reverseDirection()
    layer = fontforge.layer()
    layer.is_quadratic = True
    layer += contour
    return layer


def subtract(layer, cutter, scratch):
    """layer minus cutter. Some FontForge releases compute the exclusion the other way round
    (the argument minus the glyph), so the order is told by a probe that cuts a bar from a square."""
    global EXCLUDES_ARGUMENT
    if EXCLUDES_ARGUMENT is None:
        scratch.clear()
        scratch.foreground = bar(0, 12, 24, 12, 24)
        scratch.exclude(bar(10, -4, 10, 28, 4))
        x0, y0, x1, y1 = scratch.foreground.boundingBox()
        EXCLUDES_ARGUMENT = y1 - y0 > SIDE
    scratch.clear()
    if EXCLUDES_ARGUMENT:
        scratch.foreground = cutter
        scratch.exclude(layer)
    else:
        scratch.foreground = layer
        scratch.exclude(cutter)
    return scratch.foreground.dup()


EXCLUDES_ARGUMENT = None


def strike(layer, scratch):
    """The layer with an "off" stroke: a gap cut along the diagonal and a bar drawn in it."""
    cut = subtract(layer, bar(2.2, 21.8, 21.8, 2.2, 4.6), scratch)
    cut += bar(3.2, 20.8, 20.8, 3.2, 2.0)
    scratch.clear()
    scratch.foreground = cut
    scratch.removeOverlap()
    return scratch.foreground.dup()


def apply(layer, op, scratch):
    m = re.fullmatch(r"(\w+)(?:\(([^)]*)\))?", op)
    if not m:
        raise SystemExit("bad operation " + op)
    name, args = m.group(1), [float(a) for a in (m.group(2) or "").split(",") if a.strip()]
    if name == "scale" and len(args) in (1, 2):
        layer.transform(about_centre(psMat.scale(*args)))
    elif name == "rot" and len(args) == 1:
        layer.transform(about_centre(psMat.rotate(math.radians(args[0]))))
    elif name == "move" and len(args) == 2:
        layer.transform(psMat.translate(args[0] * UNIT, args[1] * UNIT))
    elif name == "slash" and not args:
        layer = strike(layer, scratch)
    else:
        raise SystemExit("bad operation " + op)
    return layer


def read_table():
    entries = []
    with open(os.path.join(FONT_DIR, "iconfont-codepoints.txt"), encoding="utf-8") as listing:
        for number, line in enumerate(listing, 1):
            fields = line.split("#", 1)[0].split()
            if not fields:
                continue
            if len(fields) != 3 or not re.fullmatch(r"U\+[0-9A-F]{4}", fields[0]):
                raise SystemExit("line %d: expected \"U+XXXX meaning recipe\"" % number)
            entries.append((int(fields[0][2:], 16), fields[1], fields[2]))
    codes = [e[0] for e in entries]
    if len(set(codes)) != len(codes):
        raise SystemExit("a code point is listed twice")
    return entries


def main():
    sets = IconSets()
    font = fontforge.font()
    font.fontname = font.familyname = font.fullname = "YqIconFont"
    font.copyright = COPYRIGHT
    font.appendSFNTName("English (US)", "License",
                        "SIL Open Font License 1.1; the Material Icons glyphs also under the Apache License 2.0. "
                        "Full texts in iconfont-LICENSE.txt.")
    font.appendSFNTName("English (US)", "License URL", "https://openfontlicense.org")
    font.encoding = "UnicodeFull"
    font.em = EM
    font.is_quadratic = True
    font.ascent, font.descent = ASCENT, DESCENT
    scratch = font.createChar(-1, "scratch")
    to_em = psMat.compose(psMat.scale(EM / SIDE), psMat.translate(0, -DESCENT))
    for code, _meaning, recipe in read_table():
        combined = fontforge.layer()
        combined.is_quadratic = True
        for part in recipe.split("+"):
            ref, *ops = part.split("/")
            layer = sets.layer(ref)
            for op in ops:
                layer = apply(layer, op, scratch)
            combined += layer
        combined.transform(to_em)
        glyph = font.createChar(code, "uni%04X" % code)
        glyph.foreground = combined
        glyph.width = EM
        glyph.removeOverlap()
        glyph.correctDirection()
        glyph.round()
    font.removeGlyph(scratch)
    font.generate(os.path.join(FONT_DIR, "iconfont.ttf"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
