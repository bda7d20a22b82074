#!/usr/bin/env python3
"""Draws the placeholder art of the shared screens (dialog panels, buttons, the tip, the busy
ring) into one sprite atlas: assets/Atlas/Common.png with Common.atlas.json beside it.
Shapes only, drawn from distance fields; run again to remake them:
    tools/art/make_common_atlas.py
"""
import json
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = os.path.join(ROOT, "assets", "Atlas")

# The palette of the client's screens.
CREAM = (255, 247, 232)
CREAM_EDGE = (233, 205, 160)
RED = (214, 72, 52)
RED_DARK = (160, 46, 32)
SLATE = (92, 120, 140)
SLATE_DARK = (62, 84, 100)
BROWN = (122, 78, 40)
WHITE = (255, 255, 255)


def rounded_box(px, py, w, h, r):
    """Signed distance from a pixel centre to a rounded box filling (0,0)-(w,h)."""
    qx = abs(px - w / 2) - (w / 2 - r)
    qy = abs(py - h / 2) - (h / 2 - r)
    outside = math.hypot(max(qx, 0), max(qy, 0))
    return outside + min(max(qx, qy), 0) - r


def coverage(d):
    return min(max(0.5 - d, 0.0), 1.0)


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0, 0, 0, 0)] * w for _ in range(h)]

    def blend(self, x, y, rgb, a):
        if a <= 0:
            return
        r0, g0, b0, a0 = self.px[y][x]
        a0 /= 255.0
        out = a + a0 * (1 - a)
        mix = [(c * a + c0 * a0 * (1 - a)) / out for c, c0 in zip(rgb, (r0, g0, b0))]
        self.px[y][x] = tuple(int(round(c)) for c in mix) + (int(round(out * 255)),)

    def shape(self, ox, oy, w, h, dist, color):
        """Fills where dist(x, y) < 0 inside the box at (ox, oy); color may vary by y."""
        for y in range(h):
            for x in range(w):
                a = coverage(dist(x + 0.5, y + 0.5))
                rgb = color(x, y) if callable(color) else color
                self.blend(ox + x, oy + y, rgb[:3], a * (rgb[3] / 255.0 if len(rgb) > 3 else 1))

    def png(self, path):
        raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in self.px)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                    + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    atlas = Canvas(512, 256)
    sprites = {}

    def place(name, x, y, w, h, border=None):
        entry = {"rect": [x, y, w, h], "pivot": [0.5, 0.5]}
        if border:
            entry["border"] = [border] * 4
        sprites[name] = entry

    # Dialog panel: cream with a warm edge.
    atlas.shape(0, 0, 128, 128, lambda x, y: rounded_box(x, y, 128, 128, 40), CREAM_EDGE)
    atlas.shape(0, 0, 128, 128, lambda x, y: rounded_box(x, y, 128, 128, 40) + 5, CREAM)
    place("panel", 0, 0, 128, 128, 48)

    # Buttons: a face over a darker lip, for a pressed-in look.
    for i, (name, face, lip) in enumerate([("btn_primary", RED, RED_DARK),
                                           ("btn_secondary", SLATE, SLATE_DARK)]):
        ox = 128 + i * 96
        atlas.shape(ox, 0, 96, 96, lambda x, y: rounded_box(x, y, 96, 96, 36), lip)
        atlas.shape(ox, 0, 96, 90, lambda x, y: rounded_box(x, y, 96, 90, 36), face)
        place(name, ox, 0, 96, 96, 40)

    # The toast tip's dark rounded plate.
    atlas.shape(320, 0, 64, 64, lambda x, y: rounded_box(x, y, 64, 64, 28), (20, 16, 12, 200))
    place("tip_bg", 320, 0, 64, 64, 30)

    # Close control: a brown disc with a white cross.
    def cross(x, y):
        u, v = x - 36, y - 36
        arm = min(abs(u - v), abs(u + v)) / math.sqrt(2) - 3.5
        return max(arm, math.hypot(u, v) - 17)

    atlas.shape(384, 0, 72, 72, lambda x, y: math.hypot(x - 36, y - 36) - 34, BROWN)
    atlas.shape(384, 0, 72, 72, cross, WHITE)
    place("close", 384, 0, 72, 72)

    # Solid white, tinted by the image colour (the dimmed backgrounds, the black layer).
    atlas.shape(456, 0, 8, 8, lambda x, y: -1, WHITE)
    place("white", 456, 0, 8, 8, 3)

    # Busy ring: a white arc that fades toward its tail.
    def ring_color(x, y):
        angle = (math.atan2(y - 48, x - 48) + math.pi) / (2 * math.pi)
        return WHITE + (int(255 * (0.15 + 0.85 * angle)),)

    atlas.shape(0, 128, 96, 96, lambda x, y: abs(math.hypot(x - 48, y - 48) - 36) - 7, ring_color)
    place("spinner", 0, 128, 96, 96)

    os.makedirs(OUT, exist_ok=True)
    atlas.png(os.path.join(OUT, "Common.png"))
    with open(os.path.join(OUT, "Common.atlas.json"), "w") as f:
        json.dump({"image": "Common.png", "sprites": sprites}, f, indent=2, sort_keys=True)
        f.write("\n")


if __name__ == "__main__":
    main()
