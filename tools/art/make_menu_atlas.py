#!/usr/bin/python3
"""Draws the main menu's and the lobby's sprites (the balances' coin and bamboo marks, the
add button, the player's avatar plate, the signal bars and the seal marks of the menu's
buttons) into assets/Atlas/Menu.png with its index Menu.atlas.json, in the style of
docs/style.md.
    tools/art/make_menu_atlas.py [--out FOLDER]
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image, ImageChops, ImageDraw  # noqa: E402

from xqart import fonts, shapes  # noqa: E402
from xqart.atlas import Atlas  # noqa: E402
from xqart.fonts import ASSETS  # noqa: E402
from xqart.icons import Pen  # noqa: E402
from xqart.palette import mix, rgb  # noqa: E402
from xqart.seal import seal  # noqa: E402

# The menu's buttons, each marked with one carved character.
SEALS = {
    "seal_online": "弈", "seal_endgame": "残", "seal_book": "谱", "seal_battle": "赛",
    "seal_rank": "榜", "seal_friend": "友", "seal_follow": "注", "seal_shop": "商",
    "seal_sign": "签", "seal_gift": "礼", "seal_activity": "活", "seal_pay": "惠",
    "seal_engine": "机", "seal_two": "双", "seal_watch": "观", "seal_guide": "导",
}


def coin(d):
    """A round coin with a square hole, in gold with a darker rim."""
    img = shapes.disc(d, rgb("gold"), rim=mix(rgb("gold"), rgb("wood_deep"), 0.45), rim_width=4)
    S = d * shapes.SS
    mask = Image.new("L", (S, S), 0)
    dr = ImageDraw.Draw(mask)
    r = S * 0.3
    dr.ellipse((S / 2 - r, S / 2 - r, S / 2 + r, S / 2 + r), outline=255, width=int(S * 0.04))
    h = S * 0.11
    dr.rectangle((S / 2 - h, S / 2 - h, S / 2 + h, S / 2 + h), fill=255)
    shapes.fill(img, shapes.down(mask, (d, d)), mix(rgb("gold"), rgb("wood_deep"), 0.55))
    return img


def bamboo(d):
    """Two bamboo stalks with their joints and a leaf, in jade."""
    pen = Pen(d, d * 0.16)
    pen.line((0.38, 0.9), (0.38, 0.1))
    pen.line((0.64, 0.92), (0.64, 0.3))
    body = shapes.down(pen.mask, (d, d))
    img = Image.new("RGBA", (d, d), (0, 0, 0, 0))
    shapes.fill(img, body, rgb("accent"))
    joints = Pen(d, d * 0.05)
    for x, ys in ((0.38, (0.36, 0.64)), (0.64, (0.52, 0.76))):
        for y in ys:
            joints.line((x - 0.1, y), (x + 0.1, y))
    leaf = Pen(d, d * 0.07)
    leaf.line((0.66, 0.34), (0.86, 0.18))
    shapes.fill(img, shapes.down(joints.mask, (d, d)), rgb("accent_dark"))
    shapes.fill(img, shapes.down(leaf.mask, (d, d)), rgb("accent"))
    return img


def add_button(d):
    img = shapes.disc(d, rgb("accent"), rim=rgb("accent_dark"), rim_width=3)
    pen = Pen(d, d * 0.12)
    pen.line((0.5, 0.28), (0.5, 0.72))
    pen.line((0.28, 0.5), (0.72, 0.5))
    shapes.fill(img, shapes.down(pen.mask, (d, d)), rgb("accent_text"))
    return img


def avatar(d):
    """The player's plate: a paper disc in a wood rim with an ink figure."""
    img = shapes.disc(d, rgb("paper_light"), rim=rgb("wood_dark"), rim_width=6)
    S = d * shapes.SS
    mask = Image.new("L", (S, S), 0)
    dr = ImageDraw.Draw(mask)
    dr.ellipse((S * 0.36, S * 0.2, S * 0.64, S * 0.48), fill=255)
    dr.chord((S * 0.2, S * 0.52, S * 0.8, S * 1.02), 180, 360, fill=255)
    inner = shapes.ellipse_mask(d, d, (8, 8, d - 8, d - 8))
    figure = ImageChops.multiply(shapes.down(mask, (d, d)), inner)
    shapes.fill(img, figure, rgb("ink_soft"))
    return img


def signal(d, level):
    """Four rising bars; `level` of them lit in jade, the rest in the quiet paper rule."""
    img = Image.new("RGBA", (d, d), (0, 0, 0, 0))
    for i in range(4):
        S = d * shapes.SS
        mask = Image.new("L", (S, S), 0)
        dr = ImageDraw.Draw(mask)
        x0 = S * (0.1 + i * 0.22)
        top = S * (0.7 - i * 0.18)
        dr.rounded_rectangle((x0, top, x0 + S * 0.14, S * 0.9), radius=S * 0.04, fill=255)
        lit = i < level
        color = rgb("accent") if lit else (rgb("lacquer") if level == 0 else rgb("wood"))
        shapes.fill(img, shapes.down(mask, (d, d)), color)
    return img


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ASSETS, "Atlas"))
    out = parser.parse_args().out
    atlas = Atlas(1024)
    atlas.add("coin", coin(64))
    atlas.add("bamboo", bamboo(64))
    atlas.add("add", add_button(64))
    atlas.add("avatar", avatar(144))
    for level in range(4):
        atlas.add("signal_%d" % level, signal(56, level))
    for i, (name, ch) in enumerate(sorted(SEALS.items())):
        # These sit on jade primary buttons, so they are carved in paper.
        color = rgb("paper_light") if name in ("seal_online", "seal_engine") else rgb("accent")
        atlas.add(name, seal(112, ch, lambda px: fonts.face("Brush", px), color, seed=11 + i,
                             columns=1))
    atlas.write(out, "Menu")


if __name__ == "__main__":
    main()
