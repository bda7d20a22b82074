#!/usr/bin/python3
"""Draws the game-over dialogs' sprites (the result seals, the ribbon under the result title
and the plate of a player cell) into assets/Atlas/GameOver.png with its index
GameOver.atlas.json, in the style of docs/style.md.
    tools/art/make_game_over_art.py [--out FOLDER]
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image, ImageDraw  # noqa: E402

from xqart import fonts, shapes  # noqa: E402
from xqart.atlas import Atlas  # noqa: E402
from xqart.fonts import ASSETS  # noqa: E402
from xqart.palette import mix, rgb  # noqa: E402
from xqart.seal import seal  # noqa: E402

# One carved seal per result: the side colours for the sides' wins, lacquer for the player's
# own win, ink for a loss, dark wood for a draw.
SEALS = {
    "seal_win": ("胜", "lacquer"),
    "seal_lose": ("负", "ink"),
    "seal_draw": ("和", "wood_dark"),
    "seal_red": ("红", "lacquer"),
    "seal_black": ("黑", "ink"),
}


def ribbon(w, h, face):
    """A banner with swallow-tailed ends and a fine gold rule inside its edge."""
    S = shapes.SS
    mask = Image.new("L", (w * S, h * S), 0)
    d = ImageDraw.Draw(mask)
    notch = h * 0.28 * S
    tail = h * 0.5 * S
    pts = [(0, 0), (w * S, 0), (w * S - tail + notch, h * S / 2), (w * S, h * S), (0, h * S),
           (tail - notch, h * S / 2)]
    d.polygon(pts, fill=255)
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    shapes.fill(img, shapes.down(mask, (w, h)), face)
    rule = Image.new("L", (w * S, h * S), 0)
    dr = ImageDraw.Draw(rule)
    inset = 10 * S
    dr.line([(tail, inset), (w * S - tail, inset)], fill=255, width=2 * S)
    dr.line([(tail, h * S - inset), (w * S - tail, h * S - inset)], fill=255, width=2 * S)
    shapes.fill(img, shapes.down(rule, (w, h)), rgb("gold"))
    return img


def cell_plate(w, h):
    """The raised paper plate of a player cell, 9-sliced."""
    return shapes.framed_plate(w, h, 28, 16, rgb("paper_light"), rgb("paper_edge"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ASSETS, "Atlas"))
    out = parser.parse_args().out
    atlas = Atlas(1024)
    for i, (name, (ch, colour)) in enumerate(sorted(SEALS.items())):
        atlas.add(name, seal(176, ch, lambda px: fonts.face("Brush", px), rgb(colour), seed=31 + i,
                             columns=1))
    atlas.add("ribbon_lacquer", ribbon(640, 112, rgb("lacquer")))
    atlas.add("ribbon_ink", ribbon(640, 112, mix(rgb("ink"), rgb("wood_deep"), 0.3)))
    atlas.add("ribbon_wood", ribbon(640, 112, rgb("wood_dark")))
    atlas.add("cell_plate", cell_plate(192, 192), border=56)
    atlas.write(out, "GameOver")


if __name__ == "__main__":
    main()
