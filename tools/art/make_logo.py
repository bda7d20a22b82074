#!/usr/bin/python3
"""Draws the game's logo (docs/style.md): its name 象棋 in the title face, in ink with a soft
paper glow that keeps it legible on wood, the seal 楚河漢界 in lacquer red, and the Latin name
under it: assets/Textures/logo.png.
    tools/art/make_logo.py [--out FOLDER]
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image, ImageDraw, ImageFilter  # noqa: E402

from xqart import fonts  # noqa: E402
from xqart.palette import rgb, rgba  # noqa: E402
from xqart.seal import seal  # noqa: E402

W, H = 880, 520


def spaced(draw, xy, text, font, fill, spacing):
    """Draws `text` centred on xy with `spacing` px between letters."""
    widths = [draw.textlength(ch, font=font) for ch in text]
    x = xy[0] - (sum(widths) + spacing * (len(text) - 1)) / 2
    for ch, w in zip(text, widths):
        draw.text((x, xy[1]), ch, font=font, fill=fill, anchor="lm")
        x += w + spacing


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ASSETS_TEXTURES))
    out = parser.parse_args().out
    ink = Image.new("L", (W, H), 0)
    d = ImageDraw.Draw(ink)
    title = fonts.face("Brush", 300, wide=True)
    d.text((W / 2 - 70, 200), "象棋", font=title, fill=255, anchor="mm")
    latin = fonts.face("Brush", 46, wide=False)
    rule_y = 392
    spaced(d, (W / 2 - 70, 430), "XIANGQI", latin, 255, 18)
    d.rectangle((W / 2 - 330, rule_y, W / 2 - 190, rule_y + 3), fill=255)
    d.rectangle((W / 2 + 50, rule_y, W / 2 + 190, rule_y + 3), fill=255)
    logo = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    glow = Image.new("RGBA", (W, H), rgba("paper_light", 0))
    glow.putalpha(ink.filter(ImageFilter.MaxFilter(9)).filter(ImageFilter.GaussianBlur(14))
                  .point(lambda v: int(v * 0.75)))
    logo.alpha_composite(glow)
    body = Image.new("RGBA", (W, H), rgba("ink"))
    body.putalpha(ink)
    logo.alpha_composite(body)
    mark = seal(170, "楚河漢界", lambda px: fonts.face("Brush", px), rgb("lacquer"))
    logo.alpha_composite(mark.rotate(-4, resample=Image.BICUBIC, expand=False), (W - 230, 250))
    os.makedirs(out, exist_ok=True)
    logo.save(os.path.join(out, "logo.png"), optimize=True)


ASSETS_TEXTURES = os.path.join(fonts.ASSETS, "Textures")

if __name__ == "__main__":
    main()
