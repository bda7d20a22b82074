#!/usr/bin/python3
"""Draws the playing table's pictures (docs/style.md) beside the skins of make_skins.py:
assets/Atlas/Table (selection and move marks in white and black, the tray count badge, the
board's shadow and the effect sprites), assets/Atlas/PlaceHolder (the faint tray slots, "r"/"b"
+ the piece letter), the turn ring of the seats in assets/Menu (d_progress,
d_progress_effect and their red forms) and assets/Atlas/Seat (the seat plate, the built-in
avatars avatar_1 .. avatar_15, the ready mark, the clock well and the chat bubble).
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


# One character and one ground per built-in avatar: the four gentlemen, the seasons, the scholar's
# arts and the board's own pieces, each on a palette colour.
AVATARS = [("松", "accent"), ("竹", "wood_dark"), ("梅", "lacquer"), ("兰", "ink_soft"),
           ("菊", "wood"), ("琴", "accent_dark"), ("棋", "ink"), ("书", "lacquer_dark"),
           ("画", "wood_deep"), ("春", "accent"), ("夏", "lacquer"), ("秋", "wood_dark"),
           ("冬", "ink_soft"), ("帅", "lacquer_dark"), ("将", "ink")]
AVATAR = 112


def avatar(ch, ground):
    """A built-in face: the character in paper on a coloured disc within a gold rim."""
    img = shapes.disc(AVATAR, rgb(ground), rim=rgb("gold"), rim_width=4)
    glyph = pieces._carve(AVATAR, ch, 64)
    fill(img, glyph, rgb("paper_light"))
    return img


def seat_plate():
    """The seat: a dark lacquered plate with a gold rule, so paper text reads on the table."""
    return shapes.framed_plate(160, 160, 28, 16, rgb("tip"), rgb("gold"), line=rgb("wood_dark"),
                               line_inset=8, shade=0.1, shadow_alpha=140)


def ready_mark():
    """Ready: a jade disc with a paper check."""
    img = shapes.disc(56, rgb("accent"), rim=rgb("paper_light"), rim_width=3)
    S = 56 * SS
    big = Image.new("L", (S, S), 0)
    ImageDraw.Draw(big).line([(S * 0.28, S * 0.52), (S * 0.44, S * 0.68), (S * 0.73, S * 0.34)],
                             fill=255, width=int(S * 0.1), joint="curve")
    fill(img, down(big, (56, 56)), rgb("paper_light"))
    return img


def clock_well():
    """The sunk strip under the clock texts."""
    size = 64
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    fill(img, shapes.rounded_mask(size, size, 16), rgb("veil") + (150,))
    return img


def chat_bubble(tail_up):
    """A paper speech bubble with its tail at the left of its foot, or of its head for the
    seat at the top, whose bubble hangs below it."""
    w, h, tail, margin = 160, 112, 24, 12
    body = shapes.framed_plate(w, h, 32, margin, rgb("paper_light"), rgb("wood_dark"))
    W, H = body.width, body.height + tail
    top = tail if tail_up else 0
    # The tail's root sits inside the body's rim so the two read as one outline.
    x0 = margin + 36
    root = top + margin + 3 if tail_up else margin + h - 3
    tip = root - tail - 3 if tail_up else root + tail + 3
    big = Image.new("L", (W * SS, H * SS), 0)
    ImageDraw.Draw(big).polygon([(x0 * SS, root * SS), ((x0 + 32) * SS, root * SS),
                                 ((x0 - 8) * SS, tip * SS)], fill=255)
    mask = down(big, (W, H))
    out = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    fill(out, mask.filter(ImageFilter.MaxFilter(5)), rgb("wood_dark"))
    out.alpha_composite(body, (0, top))
    fill(out, mask, rgb("paper_light"))
    return out


def seat_atlas(out):
    atlas = Atlas(1024)
    atlas.add("seat_plate", seat_plate(), 48)
    for number, (ch, ground) in enumerate(AVATARS, start=1):
        atlas.add(f"avatar_{number}", avatar(ch, ground))
    atlas.add("ready_mark", ready_mark())
    atlas.add("clock_well", clock_well(), 20)
    atlas.add("chat_bubble", chat_bubble(False), [52, 48, 52, 40])
    atlas.add("chat_bubble_up", chat_bubble(True), [52, 40, 52, 48])
    atlas.write(os.path.join(out, "Atlas"), "Seat")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=ASSETS)
    out = parser.parse_args().out
    table_atlas(out)
    placeholder_atlas(out)
    turn_ring(out)
    seat_atlas(out)


if __name__ == "__main__":
    main()
