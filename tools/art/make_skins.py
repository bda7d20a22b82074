#!/usr/bin/python3
"""Draws the skins of the item catalogue (docs/style.md): one piece atlas per piece skin,
assets/PieceAtlas/<id> (the sixteen sprites rk ... bp, rkm, bkm), one board texture per
board skin, assets/BoardSkin/f_board_<id>.jpg (at table size, with the grid), and the skin
previews: the atlases assets/PieceSkinView (i_piece<id>) and assets/BgSkinView
(i_background<id>).
    tools/art/make_skins.py [--out ASSETS]
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image  # noqa: E402

from xqart import board, pieces, shapes, texture  # noqa: E402
from xqart.atlas import Atlas  # noqa: E402
from xqart.fonts import ASSETS  # noqa: E402
from xqart.palette import mix, rgb  # noqa: E402

PIECE_SIZE = 104  # one grid step of the table's board
PREVIEW = (192, 192)
BG_PREVIEW = (160, 256)

# Piece skins by item id; 305 is the season skin.
PIECE_SKINS = {
    301: pieces.DiscStyle(face=(240, 218, 176), rim=rgb("wood"), seed=5),
    302: pieces.DiscStyle(face=(232, 214, 178), rim=rgb("wood_dark"), ring="double", seed=9),
    303: pieces.DiscStyle(face="side", rim=rgb("gold"), ring="single", gloss=0.3, seed=13,
                          char_on_side=rgb("paper_light")),
    304: pieces.DiscStyle(face=(214, 170, 120), rim=(94, 58, 34), ring="dashed", seed=17),
    305: pieces.DiscStyle(face=(244, 232, 206), rim=rgb("gold"), ring="double", gloss=0.3,
                          seed=21, red=rgb("lacquer_dark")),
}

# Board skins by item id; 205 is the season skin.
BOARD_SKINS = {
    201: board.BoardStyle(mix(rgb("wood"), rgb("wood_light"), 0.2), rgb("wood_light"),
                          mix(rgb("wood_light"), rgb("paper"), 0.4), rgb("ink") + (215,), seed=31),
    202: board.BoardStyle(rgb("wood"), mix(rgb("wood"), rgb("wood_light"), 0.6), rgb("wood_light"),
                          rgb("ink") + (220,), seed=37, rings=11.0),
    203: board.BoardStyle((196, 170, 120), (222, 200, 150), (236, 220, 180), rgb("ink") + (210,),
                          seed=41, rings=6.0, river=rgb("accent") + (40,)),
    204: board.BoardStyle(rgb("wood_dark"), mix(rgb("wood_dark"), rgb("wood"), 0.6), rgb("wood"),
                          rgb("paper_light") + (220,), seed=43, rings=10.0),
    205: board.BoardStyle(rgb("wood_deep"), mix(rgb("wood_deep"), rgb("wood_dark"), 0.7),
                          rgb("wood_dark"), rgb("gold") + (235,), seed=47, rings=12.0,
                          river=rgb("lacquer_dark") + (70,)),
}

# Background skins by item id (the table's surroundings); 105 is the season skin.
BACKGROUND_SKINS = {
    101: (rgb("wood_deep"), rgb("wood_dark"), rgb("wood"), 23),
    102: (rgb("wood_dark"), rgb("wood"), rgb("wood_light"), 11),
    103: (rgb("accent_dark"), rgb("accent"), mix(rgb("accent"), rgb("paper"), 0.3), 29),
    104: (rgb("lacquer_dark"), rgb("lacquer"), mix(rgb("lacquer"), rgb("paper"), 0.25), 53),
    105: (rgb("ink"), rgb("ink_soft"), rgb("gold"), 59),
}


def piece_atlases(out):
    for skin, style in PIECE_SKINS.items():
        atlas = Atlas(1024)
        for name, picture in pieces.piece_set(PIECE_SIZE, style).items():
            atlas.add(name, picture)
        atlas.write(os.path.join(out, "PieceAtlas"), str(skin))


def board_textures(out):
    folder = os.path.join(out, "BoardSkin")
    os.makedirs(folder, exist_ok=True)
    for skin, style in BOARD_SKINS.items():
        board.board(style).save(os.path.join(folder, "f_board_%d.jpg" % skin), quality=90,
                                optimize=True)


def rounded(picture, radius):
    out = Image.new("RGBA", picture.size, (0, 0, 0, 0))
    shapes.fill(out, shapes.rounded_mask(*picture.size, radius), picture.convert("RGBA"))
    return out


def previews(out):
    view = Atlas(1024)
    for skin, style in PIECE_SKINS.items():
        view.add("i_piece%d" % skin, pieces.pair_preview(*PREVIEW, style))
    view.write(out, "PieceSkinView")
    backs = Atlas(1024)
    w, h = BG_PREVIEW
    bw = int(w * 0.72)
    bh = bw * board.GEOMETRY["size"][1] // board.GEOMETRY["size"][0]
    mini = board.board(BOARD_SKINS[201]).resize((bw, bh), Image.LANCZOS)
    for skin, (dark, mid, light, seed) in BACKGROUND_SKINS.items():
        wood = texture.wood(*BG_PREVIEW, dark, mid, light, seed=seed, rings=6.0, grain_along="y")
        wood = texture.vignette(wood, mix(dark, (0, 0, 0), 0.4), 0.45, inner=0.6)
        # A small board in the middle shows what the background frames.
        wood.paste(mini, ((w - bw) // 2, (h - bh) // 2))
        backs.add("i_background%d" % skin, rounded(wood, 16))
    backs.write(out, "BgSkinView")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=ASSETS)
    out = parser.parse_args().out
    piece_atlases(out)
    board_textures(out)
    previews(out)


if __name__ == "__main__":
    main()
