#!/usr/bin/python3
"""Draws the shared screens' sprites (panels, buttons in every state, the close control, check
mark, selection outline, badges, divider, veil, tip plate, busy ring and icons) into
assets/Atlas/Common.png with its index Common.atlas.json, in the style of docs/style.md.
    tools/art/make_common_atlas.py [--out FOLDER]
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image, ImageChops  # noqa: E402

from xqart import icons, shapes, texture  # noqa: E402
from xqart.atlas import Atlas  # noqa: E402
from xqart.fonts import ASSETS  # noqa: E402
from xqart.palette import mix, rgb, rgba  # noqa: E402

PANEL_MARGIN = 32  # room for the soft shadow around a panel
BUTTON = 112       # button sprites are square; 9-slicing stretches them


def panels(atlas):
    face = rgb("paper")
    atlas.add("panel", shapes.framed_plate(176, 176, 36, PANEL_MARGIN, face, rgb("wood_dark"),
                                           line=rgba("paper_edge"), line_inset=12,
                                           ornament=(rgb("wood"), 32)),
              PANEL_MARGIN + 56)
    # A recessed well for lists and long texts inside a panel.
    well = Image.new("RGBA", (96, 96), (0, 0, 0, 0))
    shapes.fill(well, shapes.rounded_mask(96, 96, 20), rgb("paper_edge"))
    shapes.fill(well, shapes.rounded_mask(96, 96, 20, 2), mix(rgb("paper"), rgb("paper_edge"), 0.35))
    atlas.add("panel_well", well, 32)
    tip = shapes.framed_plate(96, 96, 28, 16, rgb("tip"), rgb("gold"), shade=0.0, shadow_alpha=90)
    atlas.add("tip_bg", tip, 16 + 36)


def buttons(atlas):
    jade = dict(face=rgb("accent"), lip=rgb("accent_dark"), highlight=rgb("paper_light"))
    paper = dict(face=rgb("paper_light"), lip=rgb("wood"), highlight=(255, 255, 255))
    border = 48
    for base, style in (("btn_primary", jade), ("btn_secondary", paper)):
        atlas.add(base, shapes.button(BUTTON, BUTTON, 30, **style), border)
        atlas.add(base + "_pressed", shapes.button(BUTTON, BUTTON, 30, state="pressed", **style),
                  border)
        atlas.add(base + "_focused",
                  shapes.button(BUTTON + 12, BUTTON + 12, 30, ring=rgb("gold"), **style),
                  border + 6)
    atlas.add("btn_disabled", shapes.button(BUTTON, BUTTON, 30, rgb("disabled"),
                                            rgb("disabled"), rgb("disabled"), state="disabled"),
              border)
    # The option rows of a choice list: a quiet plate, and the outline laid over the chosen one.
    row = Image.new("RGBA", (BUTTON, BUTTON), (0, 0, 0, 0))
    shapes.fill(row, shapes.rounded_mask(BUTTON, BUTTON, 28), rgb("paper_edge"))
    shapes.fill(row, shapes.rounded_mask(BUTTON, BUTTON, 28, 2), rgb("paper_light"))
    atlas.add("option", row, border)
    # The chosen row: an accent outline over a faint accent wash, with the check mark in the
    # right border so that 9-slicing keeps it round (rows are as high as this sprite).
    w, h = 256, 120
    chosen = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    shapes.fill(chosen, ImageChops.subtract(shapes.rounded_mask(w, h, 28),
                                            shapes.rounded_mask(w, h, 28, 5)), rgb("accent"))
    shapes.fill(chosen, shapes.rounded_mask(w, h, 28, 5), rgba("accent", 18))
    chosen.alpha_composite(check_mark(56), (w - 56 - 36, (h - 56) // 2))
    atlas.add("option_selected", chosen, [48, 56, 128, 56])


def check_mark(d):
    mark = shapes.disc(d, rgb("accent"), rim=rgb("paper_light"), rim_width=3)
    mark.alpha_composite(icons.check(d, rgb("paper_light")))
    return mark


def controls(atlas):
    # The close control: a paper disc in a wood rim with an ink cross.
    close = shapes.disc(88, rgb("paper_light"), rim=rgb("wood_dark"), rim_width=4)
    close.alpha_composite(icons.close(88, rgb("ink_soft")))
    halo = Image.new("RGBA", (104, 104), (0, 0, 0, 0))
    halo.alpha_composite(shapes.shadow((104, 104), shapes.ellipse_mask(88, 88, (0, 0, 88, 88)),
                                       4, 90, (8, 11)))
    halo.alpha_composite(close, (8, 8))
    atlas.add("close", halo)
    atlas.add("check", check_mark(64))
    atlas.add("badge", shapes.disc(40, rgb("lacquer"), rim=rgb("paper_light"), rim_width=3))
    wide = Image.new("RGBA", (72, 40), (0, 0, 0, 0))
    shapes.fill(wide, shapes.rounded_mask(72, 40, 20), rgb("paper_light"))
    shapes.fill(wide, shapes.rounded_mask(72, 40, 20, 3), rgb("lacquer"))
    atlas.add("badge_wide", wide, [20, 20, 20, 20])
    atlas.add("divider", shapes.divider(480, 16, rgb("wood")))
    atlas.add("spinner", icons.spinner(128, rgb("paper_light")))
    round_button = shapes.disc(112, rgb("paper_light"), rim=rgb("wood_dark"), rim_width=4)
    atlas.add("btn_round", round_button)


def symbols(atlas):
    ink = rgb("ink_soft")
    for name, draw in (("icon_back", icons.back), ("icon_settings", icons.settings),
                       ("icon_sound", icons.sound), ("icon_music", icons.music),
                       ("icon_language", icons.language), ("icon_menu", icons.menu)):
        atlas.add(name, draw(80, ink))
    atlas.add("icon_sound_off", icons.sound(80, ink, muted=True))
    atlas.add("icon_music_off", icons.music(80, ink, muted=True))


def veils(atlas):
    atlas.add("white", Image.new("RGBA", (8, 8), (255, 255, 255, 255)), 3)
    # Tinted by the image colour: clear in the middle, dark toward the corners.
    mask = texture.vignette_mask(128, 128, inner=0.5, power=1.8)
    vig = Image.new("RGBA", (128, 128), (255, 255, 255, 0))
    vig.putalpha(mask)
    atlas.add("vignette", vig)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ASSETS, "Atlas"))
    out = parser.parse_args().out
    atlas = Atlas(1024)
    panels(atlas)
    buttons(atlas)
    controls(atlas)
    symbols(atlas)
    veils(atlas)
    atlas.write(out, "Common")


if __name__ == "__main__":
    main()
