#!/usr/bin/python3
"""Draws the wood backgrounds of the menu scene and of the boards' tables (docs/style.md):
assets/Textures/bg_menu.jpg, light wood lit from the middle, and assets/Textures/bg_table.jpg,
darker wood. Both are 2048 x 1024 and stretched over the whole screen: about evenly on a
landscape screen, and on a portrait one along the grain, which hides the stretch. The
vignette is a separate sprite stretched over the screen, so it frames every shape of screen.
    tools/art/make_backgrounds.py [--out FOLDER]
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image  # noqa: E402

from xqart import texture  # noqa: E402
from xqart.fonts import ASSETS  # noqa: E402
from xqart.palette import mix, rgb  # noqa: E402

SIZE = (2048, 1024)


def lit(img, color, strength):
    """Lightens the middle of `img` toward `color`, as under a lamp."""
    glow = texture.vignette_mask(*img.size, inner=0.2, power=1.2).point(
        lambda v: int((255 - v) * strength))
    return Image.composite(Image.new("RGB", img.size, color), img, glow)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ASSETS, "Textures"))
    out = parser.parse_args().out
    os.makedirs(out, exist_ok=True)
    menu = texture.wood(*SIZE, mix(rgb("wood"), rgb("wood_dark"), 0.35), rgb("wood"),
                        rgb("wood_light"), seed=11, grain_along="y")
    menu = lit(menu, rgb("paper"), 0.28)
    menu = texture.vignette(menu, rgb("wood_deep"), 0.35, inner=0.7)
    menu.save(os.path.join(out, "bg_menu.jpg"), quality=88, optimize=True)
    table = texture.wood(*SIZE, rgb("wood_deep"), rgb("wood_dark"), rgb("wood"), seed=23,
                         rings=12.0, grain_along="y")
    table = lit(table, rgb("wood_light"), 0.15)
    table = texture.vignette(table, rgb("wood_deep"), 0.4, inner=0.7)
    table.save(os.path.join(out, "bg_table.jpg"), quality=88, optimize=True)


if __name__ == "__main__":
    main()
