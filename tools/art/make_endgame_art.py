#!/usr/bin/python3
"""Draws the chapter pictures of the endgame puzzles (docs/style.md): for each chapter a small
board with the position of its first level, in the default board and piece skins, framed, with
the chapter's number on a seal: the atlas assets/Book/EndGame/EndGame (Img1 ... Img7), beside
the marks of the chapter and level screens: Lock (a locked chapter), Point (a level's
medallion), Flag1 (the ring of the level to solve next) and Flag2 (the seal of a solved one).
Reads the puzzle files beside it, which tools/endgame/make-endgames writes.
    tools/art/make_endgame_art.py [--out ASSETS]
"""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image  # noqa: E402

import make_skins  # noqa: E402
from xqart import board, fonts, icons, pieces, shapes  # noqa: E402
from xqart.atlas import Atlas  # noqa: E402
from xqart.palette import rgb, rgba  # noqa: E402
from xqart.seal import seal  # noqa: E402

SCALE = 0.22  # of the table's board: three rows of pictures in a 1024 px atlas
NUMERALS = "一二三四五六七八九十"


def placed_pieces(fen):
    """(file, rank, side, letter) of every piece of a FEN's board; rank 0 is black's back rank."""
    out = []
    for rank, row in enumerate(fen.split(" ")[0].split("/")):
        file = 0
        for ch in row:
            if ch.isdigit():
                file += int(ch)
                continue
            out.append((file, rank, "r" if ch.isupper() else "b", ch.lower()))
            file += 1
    return out


def chapter_picture(fen, number, mini_board):
    cell = board.GEOMETRY["cell"] * SCALE
    x0, y0 = (v * SCALE for v in board.GEOMETRY["origin"])
    picture = mini_board.copy().convert("RGBA")
    d = int(cell * 0.98)
    style = make_skins.PIECE_SKINS[301]
    discs = {}
    for file, rank, side, letter in placed_pieces(fen):
        key = side + letter
        if key not in discs:
            discs[key] = pieces.disc(d, side, letter, style)
        picture.alpha_composite(discs[key], (int(x0 + file * cell - d / 2),
                                             int(y0 + rank * cell - d / 2)))
    margin = 10
    strip = 64  # under the board, the seal's place, so that it hides no piece
    w, h = picture.width + 16, picture.height + 16 + strip
    framed = shapes.framed_plate(w, h, 12, margin, rgb("paper"), rgb("wood_dark"))
    framed.alpha_composite(picture, (margin + 8, margin + 8))
    mark = seal(52, "第" + NUMERALS[number - 1], lambda px: fonts.face("Brush", px), rgb("lacquer"),
                seed=number, columns=2)
    framed.alpha_composite(mark, ((framed.width - mark.width) // 2,
                                  margin + 8 + picture.height + (strip - mark.height) // 2))
    return framed


POINT = 160  # a level's medallion; the rings and the seal share its canvas


def lock_mark(size=136):
    """A paper padlock on an ink disc, laid over a locked chapter's picture."""
    mark = shapes.disc(size, rgba("ink", 215), rim=rgb("gold"), rim_width=4)
    pen = icons.Pen(size, size * 0.075)
    pen.arc(0.5, 0.44, 0.16, 180, 360)
    pen.line((0.34, 0.44), (0.34, 0.5))
    pen.line((0.66, 0.44), (0.66, 0.5))
    pen.poly((0.28, 0.48), (0.72, 0.48), (0.72, 0.76), (0.28, 0.76))
    mark.alpha_composite(pen.picture(rgb("paper_light")))
    keyhole = icons.Pen(size, size * 0.05)
    keyhole.line((0.5, 0.58), (0.5, 0.66))
    mark.alpha_composite(keyhole.picture(rgb("ink")))
    return mark


def point_mark():
    """Raised paper in a wood rim with a fine inner rule: the face a level's button tints."""
    mark = shapes.disc(POINT, rgb("paper_light"), rim=rgb("wood_dark"), rim_width=5)
    ring = shapes.disc(POINT - 28, rgb("paper_light"), rim=rgb("paper_edge"), rim_width=3)
    mark.alpha_composite(ring, (14, 14))
    return mark


def current_ring():
    """A jade ring just outside the medallion: the level to solve next."""
    pen = icons.Pen(POINT, POINT * 0.05)
    pen.arc(0.5, 0.5, 0.5, 0, 360)
    return pen.picture(rgb("accent"))


def solved_seal():
    """A small lacquer seal with a check at the medallion's upper right: a solved level."""
    mark = Image.new("RGBA", (POINT, POINT), (0, 0, 0, 0))
    size = 60
    stamp = shapes.disc(size, rgb("lacquer"), rim=rgb("paper_light"), rim_width=4)
    stamp.alpha_composite(icons.check(size, rgb("accent_text")))
    mark.alpha_composite(stamp, (POINT - size, 0))
    return mark


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=fonts.ASSETS)
    parser.add_argument("--puzzles", default=os.path.join(fonts.ASSETS, "Book", "EndGame"))
    args = parser.parse_args()
    with open(os.path.join(args.puzzles, "index.json"), encoding="utf-8") as f:
        chapters = len(json.load(f))
    size = board.GEOMETRY["size"]
    mini = board.board(make_skins.BOARD_SKINS[201]).resize(
        (int(size[0] * SCALE), int(size[1] * SCALE)), Image.LANCZOS)
    atlas = Atlas(1024)
    for number in range(1, chapters + 1):
        with open(os.path.join(args.puzzles, "%d.json" % number), encoding="utf-8") as f:
            first = json.load(f)[0]
        atlas.add("Img%d" % number, chapter_picture(first["FEN"], number, mini))
    atlas.add("Lock", lock_mark())
    atlas.add("Point", point_mark())
    atlas.add("Flag1", current_ring())
    atlas.add("Flag2", solved_seal())
    atlas.write(os.path.join(args.out, "Book", "EndGame"), "EndGame")


if __name__ == "__main__":
    main()
