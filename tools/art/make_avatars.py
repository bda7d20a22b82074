#!/usr/bin/python3
"""Draws the built-in avatars into assets/Avatars.png with its index Avatars.atlas.json, in the
style of docs/style.md: "0" the placeholder (a quiet figure on paper, shown while a picture
loads or when it fails) and "1" to "15" the portraits a player may choose, round badges of a
figure in ink or paper on wood, lacquer, jade and paper grounds with five kinds of headwear.
    tools/art/make_avatars.py [--out FOLDER]
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image, ImageDraw  # noqa: E402

from xqart import shapes  # noqa: E402
from xqart.atlas import Atlas  # noqa: E402
from xqart.fonts import ASSETS  # noqa: E402
from xqart.palette import mix, rgb  # noqa: E402

SIZE = 160
SS = shapes.SS

# Ground and figure colours of the portraits.
GROUNDS = [
    (rgb("wood_light"), rgb("ink")),
    (rgb("lacquer"), rgb("paper_light")),
    (rgb("accent"), rgb("paper_light")),
    (rgb("paper"), rgb("ink_soft")),
    (rgb("wood_dark"), rgb("paper")),
]
HATS = ["topknot", "scholar", "round", "bun", "hood"]


def _mask(draw_fn):
    big = Image.new("L", (SIZE * SS, SIZE * SS), 0)
    draw_fn(ImageDraw.Draw(big), SIZE * SS)
    return shapes.down(big, (SIZE, SIZE))


def figure(hat):
    """The figure's mask: head, shoulders and the headwear, in the lower part of the disc."""
    def draw(d, s):
        cx = s / 2
        # Shoulders: a broad arch cut by the disc's edge.
        d.ellipse((s * 0.18, s * 0.66, s * 0.82, s * 1.22), fill=255)
        # Neck and head.
        d.rectangle((cx - s * 0.06, s * 0.52, cx + s * 0.06, s * 0.70), fill=255)
        d.ellipse((cx - s * 0.15, s * 0.26, cx + s * 0.15, s * 0.60), fill=255)
        if hat == "topknot":
            d.ellipse((cx - s * 0.06, s * 0.14, cx + s * 0.06, s * 0.28), fill=255)
        elif hat == "scholar":
            d.rectangle((cx - s * 0.17, s * 0.22, cx + s * 0.17, s * 0.32), fill=255)
            d.rectangle((cx - s * 0.27, s * 0.25, cx + s * 0.27, s * 0.29), fill=255)
        elif hat == "round":
            d.ellipse((cx - s * 0.26, s * 0.26, cx + s * 0.26, s * 0.36), fill=255)
            d.pieslice((cx - s * 0.14, s * 0.16, cx + s * 0.14, s * 0.44), 180, 360, fill=255)
        elif hat == "bun":
            d.ellipse((cx - s * 0.24, s * 0.28, cx - s * 0.08, s * 0.44), fill=255)
            d.ellipse((cx + s * 0.08, s * 0.28, cx + s * 0.24, s * 0.44), fill=255)
        elif hat == "hood":
            d.pieslice((cx - s * 0.21, s * 0.18, cx + s * 0.21, s * 0.66), 180, 360, fill=255)
            d.rectangle((cx - s * 0.21, s * 0.42, cx - s * 0.15, s * 0.66), fill=255)
            d.rectangle((cx + s * 0.15, s * 0.42, cx + s * 0.21, s * 0.66), fill=255)
    return _mask(draw)


def face_line(color):
    """A paper or ink line across the face where the eyes sit, so the figure reads as a face."""
    def draw(d, s):
        cx = s / 2
        for dx in (-0.06, 0.06):
            d.ellipse((cx + s * dx - s * 0.018, s * 0.40, cx + s * dx + s * 0.018, s * 0.436),
                      fill=255)
    return _mask(draw), color


def portrait(ground, ink, hat, placeholder=False):
    img = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    disc = shapes.ellipse_mask(SIZE, SIZE, (4, 4, SIZE - 4, SIZE - 4))
    inner = shapes.ellipse_mask(SIZE, SIZE, (10, 10, SIZE - 10, SIZE - 10))
    shapes.fill(img, disc, rgb("wood_dark") if not placeholder else rgb("paper_edge"))
    shapes.fill(img, inner, shapes.vertical_gradient(SIZE, SIZE, mix(ground, rgb("paper_light"), 0.18),
                                                     mix(ground, rgb("wood_deep"), 0.12)))
    body = Image.new("L", (SIZE, SIZE), 0)
    body.paste(figure(hat), (0, 0), inner)
    shapes.fill(img, body, ink)
    if not placeholder:
        eyes, _ = face_line(ground)
        shapes.fill(img, eyes, mix(ground, rgb("paper_light"), 0.2))
    return img


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=ASSETS)
    out = parser.parse_args().out
    atlas = Atlas(1024)
    atlas.add("0", portrait(rgb("paper"), mix(rgb("paper_edge"), rgb("wood"), 0.35), "none",
                            placeholder=True))
    for n in range(1, 16):
        # Every ground meets three different headwears.
        row, col = divmod(n - 1, len(GROUNDS))
        ground, ink = GROUNDS[col]
        atlas.add(str(n), portrait(ground, ink, HATS[(col + 2 * row) % len(HATS)]))
    atlas.write(out, "Avatars")


if __name__ == "__main__":
    main()
