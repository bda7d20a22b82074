#!/usr/bin/python3
"""Draws the playing table's pictures (docs/style.md) beside the skins of make_skins.py:
assets/Atlas/Table (selection and move marks in white and black, the tray count badge, the
board's shadow and the effect sprites), assets/Atlas/PlaceHolder (the faint tray slots, "r"/"b"
+ the piece letter) and the turn ring of the seats in assets/Menu (d_progress,
d_progress_effect and their red forms).
    tools/art/make_table_art.py [--out ASSETS]
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image, ImageChops, ImageDraw, ImageFilter  # noqa: E402

from xqart import fonts, pieces, shapes  # noqa: E402
from xqart.atlas import Atlas  # noqa: E402
from xqart.fonts import ASSETS  # noqa: E402
from xqart.palette import rgb  # noqa: E402
from xqart.seal import seal  # noqa: E402
from xqart.shapes import SS, down, fill  # noqa: E402

CELL = 104  # the board's grid step; marks and slots are one step wide
WHITE = (255, 255, 255)


def select_mark(color):
    """Four corner brackets around a piece, with a soft dark edge so they read on any wood."""
    size = CELL + 12
    big = Image.new("L", (size * SS, size * SS), 0)
    d = ImageDraw.Draw(big)
    w, arm, m = 6 * SS, 26 * SS, 4 * SS
    S = size * SS
    for sx, sy in ((0, 0), (1, 0), (0, 1), (1, 1)):
        x = m if sx == 0 else S - m
        y = m if sy == 0 else S - m
        dx = arm if sx == 0 else -arm
        dy = arm if sy == 0 else -arm
        d.line([(x, y + dy), (x, y), (x + dx, y)], fill=255, width=w, joint="curve")
    mask = down(big, (size, size))
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    edge = (0, 0, 0) if color == WHITE else WHITE
    fill(img, mask.filter(ImageFilter.MaxFilter(3)).filter(ImageFilter.GaussianBlur(1)),
         edge + (110,))
    fill(img, mask, color)
    return img


def hint_mark(color):
    """A destination: a small disc with a rim of the other colour."""
    size = 44
    edge = (0, 0, 0) if color == WHITE else WHITE
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    fill(img, shapes.ellipse_mask(size, size, (6, 6, size - 6, size - 6)).filter(
        ImageFilter.GaussianBlur(2)), edge + (90,))
    fill(img, shapes.ellipse_mask(size, size, (9, 9, size - 9, size - 9)), color + (225,))
    return img


def count_badge():
    """The number of captured pieces of one kind: an ink disc in a gold rim."""
    return shapes.disc(48, rgb("ink"), rim=rgb("gold"), rim_width=3)


def board_shadow():
    size, margin = 96, 28
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    inner = shapes.rounded_mask(size - 2 * margin, size - 2 * margin, 8)
    img.alpha_composite(shapes.shadow((size, size), inner, 12, 170, (margin, margin + 6)))
    return img


def burst(size, color):
    """A soft ring of light that the effects grow and fade."""
    S = size * SS
    big = Image.new("L", (S, S), 0)
    ImageDraw.Draw(big).ellipse((S * 0.2, S * 0.2, S * 0.8, S * 0.8), outline=255,
                                width=int(S * 0.05))
    mask = down(big.filter(ImageFilter.GaussianBlur(S * 0.03)), (size, size))
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    fill(img, mask, color)
    return img


def stamp(chars, color):
    """An effect's call: the words carved into a seal, as a referee's stamp."""
    # Seal columns read from the right; the words are given so that they read from the left.
    mark = seal(224, chars[::-1], lambda px: fonts.face("Brush", px), color, seed=len(chars) * 3 + 1,
                columns=2)
    plate = Image.new("RGBA", (256, 256), (0, 0, 0, 0))
    glow = Image.new("RGBA", (256, 256), rgb("paper_light") + (0,))
    glow.putalpha(ImageChops.offset(mark.getchannel("A"), 0, 0).resize((256, 256)).filter(
        ImageFilter.GaussianBlur(10)).point(lambda v: int(v * 0.6)))
    plate.alpha_composite(glow)
    plate.alpha_composite(mark.rotate(-6, resample=Image.BICUBIC), (16, 16))
    return plate


def table_atlas(out):
    atlas = Atlas(1024)
    atlas.add("select_white", select_mark(WHITE))
    atlas.add("select_black", select_mark(rgb("ink")))
    atlas.add("hint_white", hint_mark(WHITE))
    atlas.add("hint_black", hint_mark(rgb("ink")))
    atlas.add("count_badge", count_badge())
    atlas.add("board_shadow", board_shadow(), 40)
    atlas.add("fx_check", stamp("将军", rgb("lacquer")))
    atlas.add("fx_mate_red", stamp("绝杀", rgb("lacquer")))
    atlas.add("fx_mate_black", stamp("绝杀", rgb("ink")))
    atlas.add("fx_timeout_red", stamp("超时", rgb("lacquer")))
    atlas.add("fx_timeout_black", stamp("超时", rgb("ink")))
    atlas.add("fx_start", stamp("开局", rgb("accent")))
    atlas.add("fx_burst", burst(256, rgb("gold")))
    atlas.write(os.path.join(out, "Atlas"), "Table")


def placeholder_atlas(out):
    atlas = Atlas(512)
    for side in "rb":
        for letter in pieces.LETTERS:
            atlas.add(side + letter, pieces.placeholder(CELL, side, letter))
    atlas.write(os.path.join(out, "Atlas"), "PlaceHolder")


def ring(size, color, width):
    S = size * SS
    big = Image.new("L", (S, S), 0)
    ImageDraw.Draw(big).ellipse((width * SS / 2, width * SS / 2, S - width * SS / 2,
                                 S - width * SS / 2), outline=255, width=int(width * SS))
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    fill(img, down(big, (size, size)), color)
    return img


def spark(size, color):
    """The running light: a bright dot at the top of the ring with a short glow."""
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    S = size * SS
    big = Image.new("L", (S, S), 0)
    r = 9 * SS
    ImageDraw.Draw(big).ellipse((S / 2 - r, 5 * SS - r / 2, S / 2 + r, 5 * SS + r * 1.5),
                                fill=255)
    glow = down(big.filter(ImageFilter.GaussianBlur(6 * SS)), (size, size))
    fill(img, glow, color)
    fill(img, down(big, (size, size)), WHITE + (230,))
    return img


def turn_ring(out):
    atlas = Atlas(512)
    size = 200
    atlas.add("d_progress", ring(size, rgb("gold"), 10))
    atlas.add("d_progress_effect", spark(size, rgb("gold")))
    atlas.add("d_progress_red", ring(size, rgb("lacquer"), 10))
    atlas.add("d_progress_effect_red", spark(size, rgb("lacquer")))
    atlas.write(out, "Menu")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=ASSETS)
    out = parser.parse_args().out
    table_atlas(out)
    placeholder_atlas(out)
    turn_ring(out)


if __name__ == "__main__":
    main()
