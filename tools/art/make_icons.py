#!/usr/bin/python3
"""Draws the item icons and their frames (coin, bamboo, the four cards, season, VIP, advert,
the three skin kinds; a plain, a rare and a season frame) into assets/Icon.png with its index
Icon.atlas.json, in the style of docs/style.md. The "Icon" table names these sprites.
    tools/art/make_icons.py [--out FOLDER]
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

SIZE = 128   # every icon is square
FRAME = 144  # frames leave room around the icon they hold


def glyph(img, text, color, size, role="Brush", centre=None):
    """`text` in the face of `role`, centred on `centre` (the picture's middle by default)."""
    face = fonts.face(role, size, wide=any(ord(c) > 0x2E80 for c in text))
    cx, cy = centre or (img.width / 2, img.height / 2)
    ImageDraw.Draw(img).text((cx, cy), text, font=face, fill=tuple(color), anchor="mm")


def coin():
    # A round coin with a square hole, as the old cash was cast.
    img = shapes.disc(SIZE, mix(rgb("gold"), rgb("paper_light"), 0.15), rim=rgb("wood_dark"),
                      rim_width=6)
    inner = shapes.ellipse_mask(SIZE, SIZE, (18, 18, SIZE - 18, SIZE - 18))
    ring = ImageChops.subtract(inner, shapes.ellipse_mask(SIZE, SIZE, (22, 22, SIZE - 22, SIZE - 22)))
    shapes.fill(img, ring, rgb("wood"))
    hole = Image.new("L", (SIZE, SIZE), 0)
    ImageDraw.Draw(hole).rectangle((SIZE * 0.38, SIZE * 0.38, SIZE * 0.62, SIZE * 0.62), fill=255)
    shapes.fill(img, hole, rgb("wood_dark"))
    return img


def bamboo():
    img = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    pen = Pen(SIZE, 20)
    pen.line((0.42, 0.92), (0.42, 0.08))
    stalk = pen.picture(rgb("accent"))
    img.alpha_composite(stalk)
    leaves = Pen(SIZE, 9)
    leaves.line((0.46, 0.34), (0.82, 0.18))
    leaves.line((0.46, 0.56), (0.86, 0.50))
    leaves.line((0.38, 0.66), (0.12, 0.52))
    img.alpha_composite(leaves.picture(mix(rgb("accent"), rgb("paper_light"), 0.3)))
    knots = Pen(SIZE, 4)
    for y in (0.30, 0.52, 0.74):
        knots.line((0.35, y), (0.49, y))
    img.alpha_composite(knots.picture(rgb("accent_dark")))
    return img


def card(character, edge):
    """A paper card with a coloured border and one brush character."""
    img = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    w, h, x = int(SIZE * 0.74), int(SIZE * 0.94), int(SIZE * 0.13)
    plate = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    shapes.fill(plate, shapes.rounded_mask(w, h, 14), edge)
    shapes.fill(plate, shapes.rounded_mask(w, h, 14, 6), rgb("paper_light"))
    shapes.fill(plate, ImageChops.subtract(shapes.rounded_mask(w, h, 10, 11),
                                           shapes.rounded_mask(w, h, 10, 13)), rgb("paper_edge"))
    glyph(plate, character, rgb("ink"), int(w * 0.62))
    img.alpha_composite(plate, (x, int(SIZE * 0.03)))
    return img


def seal_plate(text, face_color, text_color, role):
    img = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    shapes.fill(img, shapes.rounded_mask(SIZE, SIZE, 24, 6), rgb("gold"))
    shapes.fill(img, shapes.rounded_mask(SIZE, SIZE, 22, 11), face_color)
    glyph(img, text, text_color, int(SIZE * (0.56 if len(text) == 1 else 0.34)), role)
    return img


def advert():
    # A screen with a play mark: an entry paid by watching an advert.
    img = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    shapes.fill(img, shapes.rounded_mask(SIZE, SIZE, 18, 10), rgb("ink_soft"))
    shapes.fill(img, shapes.rounded_mask(SIZE, SIZE, 14, 16), rgb("paper_light"))
    pen = Pen(SIZE, 1)
    pen.poly((0.40, 0.32), (0.40, 0.68), (0.70, 0.50))
    img.alpha_composite(pen.picture(rgb("accent")))
    return img


def piece_skin():
    img = shapes.disc(SIZE, mix(rgb("wood_light"), rgb("paper_light"), 0.4), rim=rgb("wood_dark"),
                      rim_width=7)
    ring = ImageChops.subtract(shapes.ellipse_mask(SIZE, SIZE, (14, 14, SIZE - 14, SIZE - 14)),
                               shapes.ellipse_mask(SIZE, SIZE, (18, 18, SIZE - 18, SIZE - 18)))
    shapes.fill(img, ring, rgb("lacquer"))
    glyph(img, "帥", rgb("lacquer"), int(SIZE * 0.5))
    return img


def board_skin():
    img = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    shapes.fill(img, shapes.rounded_mask(SIZE, SIZE, 12, 6), rgb("wood_dark"))
    shapes.fill(img, shapes.rounded_mask(SIZE, SIZE, 8, 11), rgb("wood_light"))
    grid = Pen(SIZE, 2)
    for i in range(5):
        t = 0.2 + 0.15 * i
        grid.line((0.2, t), (0.8, t))
        grid.line((t, 0.2), (t, 0.8))
    grid.line((0.35, 0.2), (0.65, 0.5))
    grid.line((0.65, 0.2), (0.35, 0.5))
    img.alpha_composite(grid.picture(rgb("wood_deep")))
    return img


def background_skin():
    # Paper with distant hills, as a scroll painting.
    img = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    shapes.fill(img, shapes.rounded_mask(SIZE, SIZE, 12, 6), rgb("wood"))
    shapes.fill(img, shapes.rounded_mask(SIZE, SIZE, 8, 11), rgb("paper"))
    far = Pen(SIZE, 1)
    far.poly((0.1, 0.78), (0.32, 0.40), (0.5, 0.62), (0.68, 0.34), (0.9, 0.78))
    img.alpha_composite(far.picture(mix(rgb("ink_soft"), rgb("paper"), 0.55)))
    near = Pen(SIZE, 1)
    near.poly((0.1, 0.86), (0.3, 0.62), (0.55, 0.86))
    near.poly((0.45, 0.86), (0.72, 0.56), (0.9, 0.86))
    img.alpha_composite(near.picture(rgb("ink_soft")))
    sun = Pen(SIZE, 1)
    sun.disc(0.74, 0.24, 0.07)
    img.alpha_composite(sun.picture(rgb("lacquer")))
    return img


def frame(edge, inner, corner):
    """A square frame drawn around an icon; the middle stays clear."""
    img = Image.new("RGBA", (FRAME, FRAME), (0, 0, 0, 0))
    outer = shapes.rounded_mask(FRAME, FRAME, 26)
    hole = shapes.rounded_mask(FRAME, FRAME, 20, 8)
    shapes.fill(img, ImageChops.subtract(outer, hole), edge)
    shapes.fill(img, ImageChops.subtract(shapes.rounded_mask(FRAME, FRAME, 21, 9),
                                         shapes.rounded_mask(FRAME, FRAME, 19, 11)), inner)
    if corner is not None:
        fret = shapes.fret(22, corner)
        for x, y, turn in ((4, 4, 0), (FRAME - 26, 4, 270), (FRAME - 26, FRAME - 26, 180),
                           (4, FRAME - 26, 90)):
            img.alpha_composite(fret.rotate(turn), (x, y))
    return img


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=ASSETS)
    out = parser.parse_args().out
    atlas = Atlas(1024)
    atlas.add("icon_coin", coin())
    atlas.add("icon_bamboo", bamboo())
    atlas.add("icon_undo_card", card("悔", rgb("wood")))
    atlas.add("icon_tip_card", card("提", rgb("accent")))
    atlas.add("icon_name_card", card("名", rgb("gold")))
    atlas.add("icon_reset_card", card("重", rgb("lacquer")))
    atlas.add("icon_season", seal_plate("季", rgb("lacquer"), rgb("accent_text"), "Brush"))
    atlas.add("icon_vip", seal_plate("VIP", rgb("ink"), rgb("gold"), "UIBold"))
    atlas.add("icon_ad", advert())
    atlas.add("icon_skin_piece", piece_skin())
    atlas.add("icon_skin_board", board_skin())
    atlas.add("icon_skin_background", background_skin())
    atlas.add("frame_normal", frame(rgb("wood"), rgb("paper_edge"), None))
    atlas.add("frame_rare", frame(rgb("gold"), rgb("paper_light"), rgb("wood_dark")))
    atlas.add("frame_season", frame(rgb("lacquer"), rgb("gold"), rgb("gold")))
    atlas.write(out, "Icon")


if __name__ == "__main__":
    main()
