"""The playing board: wood with the 9 x 10 grid, the palace diagonals, the point marks of the
cannons and pawns and the river with 楚河 and 漢界. GEOMETRY gives the grid's place, which the
table template's corner markers follow."""
from PIL import Image, ImageDraw

from xqart import fonts, texture
from xqart.palette import mix
from xqart.shapes import SS

# Picture size, grid step and the grid's top-left point, in px of the picture.
GEOMETRY = {"size": (928, 1024), "cell": 104, "origin": (48, 44)}


class BoardStyle:
    def __init__(self, dark, mid, light, line, seed, rings=8.0, river=None):
        self.dark, self.mid, self.light = dark, mid, light
        self.line = line
        self.seed = seed
        self.rings = rings
        self.river = river  # a wash over the river band, or none


def _marks(d, x, y, cell, w, left=True, right=True):
    """The corner marks around a point: two short strokes in each quadrant left of the edge."""
    gap, arm = cell * 0.08, cell * 0.18
    for sx in ((-1,) if left else ()) + ((1,) if right else ()):
        for sy in (-1, 1):
            ox, oy = x + sx * gap, y + sy * gap
            d.line([(ox, oy + sy * arm), (ox, oy), (ox + sx * arm, oy)], fill=255, width=w)


def board(style):
    """The board picture (RGB) of one board skin."""
    W, H = GEOMETRY["size"]
    cell = GEOMETRY["cell"]
    x0, y0 = GEOMETRY["origin"]
    img = texture.wood(W, H, style.dark, style.mid, style.light, seed=style.seed,
                       rings=style.rings, grain_along="y")
    if style.river is not None:
        band = Image.new("RGB", (W, cell), style.river[:3])
        img.paste(Image.blend(img.crop((0, y0 + 4 * cell, W, y0 + 5 * cell)), band,
                              style.river[3] / 255), (0, y0 + 4 * cell))
    img = texture.vignette(img, mix(style.dark, (0, 0, 0), 0.3), 0.35, inner=0.8)
    S = SS
    mask = Image.new("L", (W * S, H * S), 0)
    d = ImageDraw.Draw(mask)
    X = lambda f: (x0 + f * cell) * S  # noqa: E731
    Y = lambda r: (y0 + r * cell) * S  # noqa: E731
    w = int(2.5 * S)
    for r in range(10):
        d.line([(X(0), Y(r)), (X(8), Y(r))], fill=255, width=w)
    for f in range(9):
        if f in (0, 8):
            d.line([(X(f), Y(0)), (X(f), Y(9))], fill=255, width=w)
        else:
            d.line([(X(f), Y(0)), (X(f), Y(4))], fill=255, width=w)
            d.line([(X(f), Y(5)), (X(f), Y(9))], fill=255, width=w)
    for top in (0, 7):
        d.line([(X(3), Y(top)), (X(5), Y(top + 2))], fill=255, width=w)
        d.line([(X(5), Y(top)), (X(3), Y(top + 2))], fill=255, width=w)
    # The frame: a heavier rule a little outside the grid.
    m = 12 * S
    d.rectangle((X(0) - m, Y(0) - m, X(8) + m, Y(9) + m), outline=255, width=int(5 * S))
    for f, r in [(1, 2), (7, 2), (1, 7), (7, 7)] + [(f, r) for f in range(0, 9, 2) for r in (3, 6)]:
        _marks(d, X(f), Y(r), cell * S, int(2 * S), left=f > 0, right=f < 8)
    font = fonts.face("Brush", int(cell * 0.62) * S)
    cy = (Y(4) + Y(5)) / 2
    for text, fx in (("楚河", 2.0), ("漢界", 6.0)):
        spaced = " ".join(text)
        d.text((X(fx), cy), spaced, font=font, fill=255, anchor="mm")
    ink = mask.resize((W, H), Image.LANCZOS)
    layer = Image.new("RGB", (W, H), style.line[:3])
    alpha = ink.point(lambda v: int(v * style.line[3] / 255))
    img.paste(layer, (0, 0), alpha)
    return img


def corners():
    """The grid's bottom-left and top-right points relative to the picture's centre, y up."""
    W, H = GEOMETRY["size"]
    cell = GEOMETRY["cell"]
    x0, y0 = GEOMETRY["origin"]
    left = x0 - W / 2
    top = H / 2 - y0
    return (left, top - 9 * cell), (left + 8 * cell, top)
