"""Piece discs: lacquered round wooden pieces with a carved character, one look per piece
skin, and the faint tray outlines. Sprite names are "r"/"b" + the piece letter."""
from PIL import Image, ImageChops, ImageDraw, ImageFilter

from xqart import fonts, texture
from xqart.palette import mix, rgb
from xqart.shapes import SS, down, ellipse_mask, fill, shadow

LETTERS = "kabnrcp"  # king, advisor, bishop, knight, rook, cannon, pawn
CHARS = {"r": "帥仕相傌俥炮兵", "b": "將士象馬車砲卒"}


def sprite_names():
    """The sixteen names of a piece atlas: both sides' seven pieces and the mated kings."""
    return [side + letter for side in "rb" for letter in LETTERS] + ["rkm", "bkm"]


class DiscStyle:
    """How one piece skin looks: the wood of the face, its rim and the colour of the carving
    per side. `face` and `rim` may name a side colour ("side") to lacquer the whole disc."""

    def __init__(self, face, rim, ring="single", gloss=0.22, seed=5, red=None, black=None,
                 char_on_side=None):
        self.face = face
        self.rim = rim
        self.ring = ring
        self.gloss = gloss
        self.seed = seed
        self.ink = {"r": red or rgb("lacquer"), "b": black or rgb("ink")}
        self.char_on_side = char_on_side  # lacquered discs: the character colour on a side face


def _carve(size, ch, px, offset=(0, 0)):
    big = Image.new("L", (size * SS, size * SS), 0)
    font = fonts.face("Brush", px * SS)
    ImageDraw.Draw(big).text((size * SS / 2 + offset[0] * SS, size * SS / 2 + offset[1] * SS),
                             ch, font=font, fill=255, anchor="mm")
    # A little heavier than the face, so that the strokes hold at small sizes.
    return down(big.filter(ImageFilter.MaxFilter(3)), (size, size))


def _ring(size, r_outer, width, dashed=False):
    big = Image.new("L", (size * SS, size * SS), 0)
    d = ImageDraw.Draw(big)
    c = size * SS / 2
    r = r_outer * SS
    if dashed:
        for i in range(36):
            a0 = i * 10
            d.arc((c - r, c - r, c + r, c + r), a0, a0 + 6, fill=255, width=int(width * SS))
    else:
        d.ellipse((c - r, c - r, c + r, c + r), outline=255, width=int(width * SS))
    return down(big, (size, size))


def disc(d, side, letter, style, mated=False):
    """One piece of `d` px (the sprite is square; the disc leaves room for its shadow)."""
    D = int(d * 0.9)
    pad = (d - D) // 2
    img = Image.new("RGBA", (d, d), (0, 0, 0, 0))
    face_mask = ellipse_mask(d, d, (pad, pad - 2, pad + D, pad + D - 2))
    img.alpha_composite(shadow((d, d), face_mask, d * 0.03, 120, (0, int(d * 0.04))))
    side_color = style.ink[side]
    face = side_color if style.face == "side" else style.face
    rim = side_color if style.rim == "side" else style.rim
    # The disc's thickness: its edge shows below the face in the rim's shade.
    fill(img, ellipse_mask(d, d, (pad, pad + 2, pad + D, pad + D + 2)), mix(rim, (0, 0, 0), 0.45))
    fill(img, face_mask, rim)
    grain = texture.wood(d, d, mix(face, (0, 0, 0), 0.12), face, mix(face, (255, 255, 255), 0.12),
                         seed=style.seed + (0 if side == "r" else 7), rings=5.0)
    inner = int(D * 0.06)
    fill(img, ellipse_mask(d, d, (pad + inner, pad + inner - 2, pad + D - inner, pad + D - inner - 2)),
         grain.convert("RGBA"))
    cx, cy = d / 2, d / 2 - 2
    ink = style.char_on_side if (style.face == "side" and style.char_on_side) else side_color
    if style.ring in ("single", "double", "dashed"):
        ring = _ring(d, D * 0.39, max(1.5, d * 0.018), dashed=style.ring == "dashed")
        fill(img, ImageChops.offset(ring, 0, -2), ink)
    if style.ring == "double":
        fill(img, ImageChops.offset(_ring(d, D * 0.34, max(1.0, d * 0.01)), 0, -2), ink)
    ch = CHARS[side][LETTERS.index(letter)]
    px = int(D * 0.56)
    glyph = _carve(d, ch, px, (0, -2 - D * 0.02))
    # Carved: a light lip below the cut, the cut in the side's colour above it.
    fill(img, ImageChops.offset(glyph, 0, 1), (255, 255, 255, 70))
    fill(img, glyph, ink)
    if style.gloss:
        sheen = Image.new("L", (d * SS, d * SS), 0)
        ImageDraw.Draw(sheen).ellipse(((pad + D * 0.16) * SS, (pad + D * 0.06) * SS,
                                       (pad + D * 0.84) * SS, (pad + D * 0.5) * SS), fill=255)
        sheen = down(sheen.filter(ImageFilter.GaussianBlur(D * 0.08 * SS)), (d, d))
        sheen = ImageChops.multiply(sheen, face_mask)
        fill(img, sheen.point(lambda v: int(v * style.gloss)), (255, 255, 255))
    if mated:
        # A mated king lies toppled and dimmed.
        dim = Image.new("RGBA", (d, d), (30, 20, 14, 0))
        dim.putalpha(face_mask.point(lambda v: int(v * 0.35)))
        img.alpha_composite(dim)
        img = img.rotate(90 if side == "r" else -90, resample=Image.BICUBIC)
    return img


def piece_set(d, style):
    """name -> picture for the sixteen sprites of one piece skin."""
    out = {}
    for side in "rb":
        for letter in LETTERS:
            out[side + letter] = disc(d, side, letter, style)
    out["rkm"] = disc(d, "r", "k", style, mated=True)
    out["bkm"] = disc(d, "b", "k", style, mated=True)
    return out


def placeholder(d, side, letter):
    """A tray slot: a faint dashed outline of the piece with its character ghosted in."""
    img = Image.new("RGBA", (d, d), (0, 0, 0, 0))
    color = rgb("paper_light")
    fill(img, _ring(d, d * 0.43, max(2.0, d * 0.025), dashed=True), color + (120,))
    glyph = _carve(d, CHARS[side][LETTERS.index(letter)], int(d * 0.5))
    fill(img, glyph, color + (70,))
    return img


def pair_preview(w, h, style):
    """The preview of a piece skin: a red and a black king overlapping on a soft shadow."""
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = int(min(w, h) * 0.66)
    img.alpha_composite(disc(d, "b", "k", style), (w - d - int(w * 0.04), int(h * 0.04)))
    img.alpha_composite(disc(d, "r", "k", style), (int(w * 0.04), h - d - int(h * 0.04)))
    return img
