"""Panels, buttons, badges, dividers and rings: RGBA pictures drawn at SS times their size and
scaled down."""
from PIL import Image, ImageChops, ImageDraw, ImageFilter

from xqart.palette import mix

SS = 4  # supersampling factor


def down(img, size):
    return img.resize(size, Image.LANCZOS)


def rounded_mask(w, h, r, inset=0.0):
    """An L mask of a rounded rectangle filling w x h less `inset` on every side."""
    big = Image.new("L", (w * SS, h * SS), 0)
    i = inset * SS
    ImageDraw.Draw(big).rounded_rectangle((i, i, w * SS - 1 - i, h * SS - 1 - i),
                                          radius=max(r - inset, 0) * SS, fill=255)
    return down(big, (w, h))


def ellipse_mask(w, h, box):
    big = Image.new("L", (w * SS, h * SS), 0)
    ImageDraw.Draw(big).ellipse(tuple(v * SS for v in box), fill=255)
    return down(big, (w, h))


def vertical_gradient(w, h, top, bottom):
    """An RGB(A) picture going from `top` to `bottom`."""
    ramp = Image.linear_gradient("L").resize((w, h))
    a = Image.new("RGBA", (w, h), tuple(top) + (255,) * (4 - len(top)))
    b = Image.new("RGBA", (w, h), tuple(bottom) + (255,) * (4 - len(bottom)))
    return Image.composite(b, a, ramp)


def fill(img, mask, color_or_picture):
    """Paints `color_or_picture` over `img` where `mask` covers it."""
    if isinstance(color_or_picture, Image.Image):
        layer = color_or_picture.convert("RGBA")
    else:
        c = tuple(color_or_picture)
        layer = Image.new("RGBA", img.size, c[:3] + (255,))
        if len(c) > 3:
            mask = ImageChops.multiply(mask, Image.new("L", img.size, c[3]))
    alpha = ImageChops.multiply(layer.getchannel("A"), mask)
    layer.putalpha(alpha)
    img.alpha_composite(layer)


def shadow(size, mask, blur, alpha, offset=(0, 0)):
    """A soft dark shadow of `mask`, blurred by `blur` px and moved by `offset`."""
    w, h = size
    m = Image.new("L", (w, h), 0)
    m.paste(mask, offset)
    m = m.filter(ImageFilter.GaussianBlur(blur))
    m = ImageChops.multiply(m, Image.new("L", (w, h), alpha))
    out = Image.new("RGBA", (w, h), (20, 12, 6, 0))
    out.putalpha(m)
    return out


def framed_plate(w, h, r, margin, face, edge, line=None, line_inset=10, shade=0.06,
                 shadow_alpha=110, ornament=None):
    """A plate of w x h with `margin` px left around it for its soft shadow: a thin `edge`
    border, a face shaded slightly darker toward its foot and, when `line` is given, an inner
    fine rule `line_inset` px inside the border (the double frame of traditional panels),
    with `ornament` = (colour, size) a fret in each corner inside the rule."""
    W, H = w + 2 * margin, h + 2 * margin
    img = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    outer = rounded_mask(w, h, r)
    img.alpha_composite(shadow((W, H), outer, margin * 0.45, shadow_alpha,
                               (margin, margin + margin // 4)))
    plate = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    fill(plate, outer, edge)
    fill(plate, rounded_mask(w, h, r, 3), vertical_gradient(w, h, face, mix(face, (60, 40, 20), shade)))
    if line is not None:
        ring = ImageChops.subtract(rounded_mask(w, h, r, line_inset),
                                   rounded_mask(w, h, r, line_inset + 2))
        fill(plate, ring, line)
        if ornament is not None:
            corner = fret(ornament[1], ornament[0])
            at = line_inset + 6
            for turn, (x, y) in enumerate(((at, at), (at, h - at), (w - at, h - at), (w - at, at))):
                piece = corner.rotate(90 * turn)
                ox = x if turn < 2 else x - piece.width
                oy = y if turn in (0, 3) else y - piece.height
                plate.alpha_composite(piece, (ox, oy))
    img.alpha_composite(plate, (margin, margin))
    return img


def fret(size, color):
    """A corner fret of `size` px for the top-left corner: a hooked meander line."""
    big = Image.new("L", (size * SS, size * SS), 0)
    d = ImageDraw.Draw(big)
    u = size * SS / 8
    width = max(int(u * 0.7), SS)
    d.line([(u, 7 * u), (u, u), (7 * u, u)], fill=255, width=width, joint="curve")
    d.line([(3 * u, 7 * u), (3 * u, 3 * u), (5 * u, 3 * u), (5 * u, 5 * u)], fill=255,
           width=width, joint="curve")
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    fill(img, down(big, (size, size)), color)
    return img


def button(w, h, r, face, lip, highlight, state="normal", ring=None):
    """A raised button: `face` over a darker `lip` that shows below it, a light rule along its
    top. "pressed" sinks the face onto the lip; "focused" adds a `ring` around it; "disabled"
    is flat."""
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    pad = 6 if ring is not None else 0
    bw, bh = w - 2 * pad, h - 2 * pad
    lip_h = 0 if state in ("pressed", "disabled") else 6
    if ring is not None:
        fill(img, ImageChops.subtract(rounded_mask(w, h, r + pad), rounded_mask(w, h, r + pad, 3)),
             ring)
    body = Image.new("RGBA", (bw, bh), (0, 0, 0, 0))
    fill(body, rounded_mask(bw, bh, r), lip)
    top = Image.new("RGBA", (bw, bh), (0, 0, 0, 0))
    face_mask = rounded_mask(bw, bh - 6, r)
    if state == "pressed":
        face_mask = rounded_mask(bw, bh - 2, r)
        grad = vertical_gradient(bw, bh, mix(face, (0, 0, 0), 0.12), face)
    elif state == "disabled":
        face_mask = rounded_mask(bw, bh, r)
        grad = vertical_gradient(bw, bh, face, face)
    else:
        grad = vertical_gradient(bw, bh, mix(face, (255, 255, 255), 0.10), face)
    fm = Image.new("L", (bw, bh), 0)
    fm.paste(face_mask, (0, 2 if state == "pressed" else 0))
    fill(top, fm, grad)
    if state not in ("disabled", "pressed"):
        # Light from above: a soft sheen on the upper half of the face.
        sheen = Image.new("L", (bw, bh), 0)
        ImageDraw.Draw(sheen).rectangle((0, 0, bw, (bh - lip_h) // 2), fill=255)
        sheen = sheen.filter(ImageFilter.GaussianBlur(bh / 8))
        fill(top, ImageChops.multiply(ImageChops.multiply(sheen, _pad_to(face_mask, (bw, bh))),
                                      Image.new("L", (bw, bh), 40)), tuple(highlight))
    body.alpha_composite(top)
    img.alpha_composite(body, (pad, pad))
    return img


def _pad_to(mask, size):
    """`mask` on a blank mask of `size`, at its top left."""
    out = Image.new("L", size, 0)
    out.paste(mask, (0, 0))
    return out


def disc(d, color, rim=None, rim_width=3):
    img = Image.new("RGBA", (d, d), (0, 0, 0, 0))
    if rim is not None:
        fill(img, ellipse_mask(d, d, (0, 0, d, d)), rim)
        fill(img, ellipse_mask(d, d, (rim_width, rim_width, d - rim_width, d - rim_width)), color)
    else:
        fill(img, ellipse_mask(d, d, (0, 0, d, d)), color)
    return img


def divider(w, h, color):
    """A fine rule fading out at both ends with a small diamond at its middle."""
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    big = Image.new("L", (w * SS, h * SS), 0)
    d = ImageDraw.Draw(big)
    cy = h * SS // 2
    d.rectangle((0, cy - SS, w * SS, cy + SS), fill=255)
    cx, s = w * SS // 2, (h // 2 - 1) * SS
    d.polygon([(cx - s, cy), (cx, cy - s), (cx + s, cy), (cx, cy + s)], fill=255)
    mask = down(big, (w, h))
    fade = Image.new("L", (w, 1))
    for x in range(w):
        t = min(x, w - 1 - x) / (w * 0.3)
        fade.putpixel((x, 0), int(255 * min(t, 1.0)))
    fill(img, ImageChops.multiply(mask, fade.resize((w, h))), color)
    return img
