#!/usr/bin/python3
"""Draws the players' pictures into res/ (run at development time; the output is committed).

gif/wait2.gif: 50 x 50, 12 frames at 12 per second, looping: eight white dots on a ring on a
transparent ground, the brightest one going round. Frames are drawn with 4 x 4 supersampling
and turned into a GIF by ffmpeg (Debian package ffmpeg)."""
import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "res", "gif", "wait2.gif")
SIZE = 50
FRAMES = 12
DOTS = 8

def frame(index):
    pixels = bytearray()
    centres = [(25 + 16 * math.cos(2 * math.pi * d / DOTS - math.pi / 2),
                25 + 16 * math.sin(2 * math.pi * d / DOTS - math.pi / 2)) for d in range(DOTS)]
    lead = index * DOTS / FRAMES
    for y in range(SIZE):
        for x in range(SIZE):
            alpha = 0.0
            for d, (cx, cy) in enumerate(centres):
                age = (lead - d) % DOTS
                strength = 1.0 - age / DOTS * 0.85
                hits = sum(1 for sy in range(4) for sx in range(4)
                           if math.hypot(x + (sx + 0.5) / 4 - cx, y + (sy + 0.5) / 4 - cy) <= 4.5)
                alpha = max(alpha, strength * hits / 16)
            pixels += bytes((255, 255, 255, int(alpha * 255 + 0.5)))
    return bytes(pixels)

def main():
    data = b"".join(frame(i) for i in range(FRAMES))
    subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgba",
                    "-s", "%dx%d" % (SIZE, SIZE), "-r", "12", "-i", "-", "-filter_complex",
                    "split[a][b];[a]palettegen=reserve_transparent=1:stats_mode=full[p];[b][p]paletteuse=alpha_threshold=64",
                    "-loop", "0", OUT], input=data, check=True)
    return 0

if __name__ == "__main__":
    sys.exit(main())
