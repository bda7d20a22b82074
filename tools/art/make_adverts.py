#!/usr/bin/python3
"""Draws the house adverts' pictures (docs/style.md) that the stand-in server's advert service
hands out: a paper plate on wood, the feature's title in the brush face with its Latin name, a
piece or a seal, and a jade band with what the player does: server/adverts/pictures/.
    tools/art/make_adverts.py [--out FOLDER]
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image, ImageDraw  # noqa: E402

from xqart import fonts, texture  # noqa: E402
from xqart.palette import mix, rgb, rgba  # noqa: E402
from xqart.seal import seal  # noqa: E402
from xqart.shapes import button, disc, ellipse_mask, fill, framed_plate, shadow  # noqa: E402

W, H = 960, 540
OUT = os.path.join(fonts.ROOT, "server", "adverts", "pictures")

# (file, title, Latin name, band text, the emblem: a piece (side, character) or a seal text)
ADVERTS = [
    ("advert_1.png", "残局挑战", "Endgame challenges", "Install", ("piece", "r", "車")),
    ("advert_2.png", "开局宝典", "The opening library", "Read more", ("piece", "b", "馬")),
    ("advert_3.png", "每日一题", "A puzzle every day", "Install", ("seal", "日新月异")),
]


def piece(size, side, ch):
    """A wooden piece seen from above: a light disc, its character in the side's ink."""
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    mask = ellipse_mask(size, size, (8, 4, size - 8, size - 12))
    img.alpha_composite(shadow((size, size), mask, 6, 120, (0, 8)))
    img.alpha_composite(disc(size - 16, rgb("wood_light"), rim=rgb("wood_dark"), rim_width=6),
                        (8, 4))
    ink = rgb("lacquer") if side == "r" else rgb("ink")
    d = ImageDraw.Draw(img)
    r = (size - 16) * 0.36
    c = (size / 2, size / 2 - 4)
    d.ellipse((c[0] - r, c[1] - r, c[0] + r, c[1] + r), outline=ink, width=4)
    d.text(c, ch, font=fonts.face("Brush", int(size * 0.42)), fill=ink, anchor="mm")
    return img


def draw(title, latin, band, emblem):
    pic = texture.wood(W, H, rgb("wood_dark"), rgb("wood"), rgb("wood_light"), seed=11).convert(
        "RGBA")
    texture.vignette(pic, rgb("wood_deep"), strength=0.5)
    margin = 24
    plate = framed_plate(W - 96, H - 96, 36, margin, rgb("paper"), rgb("wood_dark"),
                         line=rgb("paper_edge"), ornament=(rgb("wood"), 40))
    pic.alpha_composite(plate, (48 - margin, 48 - margin))
    if emblem[0] == "piece":
        mark = piece(260, emblem[1], emblem[2])
    else:
        mark = seal(220, emblem[1], lambda px: fonts.face("Brush", px), rgb("lacquer"), columns=2)
    pic.alpha_composite(mark, (112 + (260 - mark.width) // 2, (H - mark.height) // 2 - 20))
    d = ImageDraw.Draw(pic)
    text_x = 620
    d.text((text_x, 168), title, font=fonts.face("Brush", 104), fill=rgba("ink"), anchor="mm")
    d.text((text_x, 262), latin, font=fonts.face("Brush", 44, wide=False), fill=rgba("ink_soft"),
           anchor="mm")
    face = button(360, 112, 30, rgb("accent"), rgb("accent_dark"), rgb("paper_light"))
    pic.alpha_composite(face, (text_x - 180, 330))
    d.text((text_x, 330 + 53), band, font=fonts.face("UIBold", 44, wide=False),
           fill=rgba("accent_text"), anchor="mm")
    return pic.convert("RGB")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=OUT)
    out = parser.parse_args().out
    os.makedirs(out, exist_ok=True)
    for name, title, latin, band, emblem in ADVERTS:
        draw(title, latin, band, emblem).save(os.path.join(out, name), optimize=True)


if __name__ == "__main__":
    main()
