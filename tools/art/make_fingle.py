#!/usr/bin/python3
"""Draws the TV focus pointer (docs/style.md): a gold arrow with an ink rim and a soft shadow,
its tip at the top-left corner, pointing at the focused control: assets/Textures/fingle.png.
    tools/art/make_fingle.py [--out FOLDER]
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image, ImageDraw, ImageFilter  # noqa: E402

from xqart import fonts  # noqa: E402
from xqart.palette import mix, rgb, rgba  # noqa: E402
from xqart.shapes import SS, down, fill, shadow  # noqa: E402

SIZE = 96
TIP = (8, 8)  # the arrow's tip in the picture; the template's pivot sits on it
# The arrow in a unit square, tip first: a cursor-like head with a short tail.
ARROW = [(0.0, 0.0), (0.0, 0.78), (0.22, 0.6), (0.38, 0.92), (0.52, 0.85), (0.37, 0.54),
         (0.66, 0.54)]


def arrow_mask(inset):
    """The arrow as an L mask of the picture, grown (inset < 0) or shrunk by `inset` px."""
    span = SIZE - TIP[0] - 14
    big = Image.new("L", (SIZE * SS, SIZE * SS), 0)
    pts = [((TIP[0] + x * span) * SS, (TIP[1] + y * span) * SS) for x, y in ARROW]
    d = ImageDraw.Draw(big)
    d.polygon(pts, fill=255)
    if inset:
        grow = ImageFilter.MaxFilter if inset < 0 else ImageFilter.MinFilter
        big = big.filter(grow(int(abs(inset) * SS) * 2 + 1))
    return down(big, (SIZE, SIZE))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(fonts.ASSETS, "Textures"))
    out = parser.parse_args().out
    pic = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    rim = arrow_mask(0)
    pic.alpha_composite(shadow((SIZE, SIZE), rim, 3, 110, offset=(3, 4)))
    fill(pic, rim, rgba("ink"))
    face = arrow_mask(3)
    fill(pic, face, rgb("gold"))
    shine = arrow_mask(7)
    fill(pic, shine, mix(rgb("gold"), rgb("paper_light"), 0.45))
    os.makedirs(out, exist_ok=True)
    pic.save(os.path.join(out, "fingle.png"), optimize=True)


if __name__ == "__main__":
    main()
