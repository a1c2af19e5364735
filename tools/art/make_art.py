# Generator of Vestrum's own artwork: the 13-picture toolbar strip and the application icon, written as XPM.
#
# Usage: python3 tools/art/make_art.py [output directory]
# (default: src/resources/art beside this script's repository root).
# It also writes the desktop's icons into icons/ there: PNG at the theme's sizes and an SVG, so
# installing needs no conversion tool.
#
# Everything is drawn here from lines, rectangles, polygons and arcs, so the
# pictures can be changed by editing numbers rather than by hand-editing pixels,
# and no font or outside artwork is involved.  Standard library only.

import math
import os
import struct
import sys
import zlib

# ---------------------------------------------------------------------------
# Palette-indexed canvas and drawing primitives
# ---------------------------------------------------------------------------

TRANSPARENT = " "


class Canvas:
    """A grid of palette keys (one character each); ' ' is transparent."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[TRANSPARENT] * w for _ in range(h)]

    def inside(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h

    def get(self, x, y):
        return self.px[y][x] if self.inside(x, y) else TRANSPARENT

    def set(self, x, y, c):
        if self.inside(x, y):
            self.px[y][x] = c

    def fill_rect(self, x0, y0, x1, y1, c):
        """Fill pixels x0..x1, y0..y1 (inclusive)."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def rect(self, x0, y0, x1, y1, c):
        """Outline of the inclusive pixel rectangle."""
        self.hline(x0, x1, y0, c)
        self.hline(x0, x1, y1, c)
        self.vline(x0, y0, y1, c)
        self.vline(x1, y0, y1, c)

    def hline(self, x0, x1, y, c):
        for x in range(min(x0, x1), max(x0, x1) + 1):
            self.set(x, y, c)

    def vline(self, x, y0, y1, c):
        for y in range(min(y0, y1), max(y0, y1) + 1):
            self.set(x, y, c)

    def line(self, x0, y0, x1, y1, c):
        """Bresenham line between pixel positions: thin and 8-connected."""
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx = 1 if x0 < x1 else -1
        sy = 1 if y0 < y1 else -1
        err = dx + dy
        while True:
            self.set(x0, y0, c)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def paint(self, mask, fill, outline=None):
        """Paint a pixel mask; with an outline colour, mask pixels that touch
        a pixel outside the mask (4-neighbours) get the outline, which gives a
        1-pixel, 8-connected edge on every side of the shape."""
        for (x, y) in mask:
            edge = any((x + dx, y + dy) not in mask
                       for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            self.set(x, y, outline if (edge and outline) else fill)

    def blit(self, other, ox, oy):
        for y in range(other.h):
            for x in range(other.w):
                c = other.px[y][x]
                if c != TRANSPARENT:
                    self.set(ox + x, oy + y, c)

    def mirrored(self):
        m = Canvas(self.w, self.h)
        m.px = [row[::-1] for row in self.px]
        return m


# --- Masks: sets of pixels whose centre lies inside a continuous shape -----
# Pixel (x, y) covers [x, x+1) x [y, y+1); its centre is (x+0.5, y+0.5).
# A tiny nudge keeps centres from landing exactly on an edge, where the
# inside test would otherwise be decided by rounding.

NUDGE = 1e-4


def point_in_polygon(px, py, pts):
    inside = False
    n = len(pts)
    for i in range(n):
        x0, y0 = pts[i]
        x1, y1 = pts[(i + 1) % n]
        if (y0 > py) != (y1 > py):
            xc = x0 + (py - y0) * (x1 - x0) / (y1 - y0)
            if px < xc:
                inside = not inside
    return inside


def dist_to_segment(px, py, a, b):
    ax, ay = a
    bx, by = b
    vx, vy = bx - ax, by - ay
    L2 = vx * vx + vy * vy
    t = 0.0 if L2 == 0 else max(0.0, min(1.0, ((px - ax) * vx + (py - ay) * vy) / L2))
    qx, qy = ax + t * vx, ay + t * vy
    return math.hypot(px - qx, py - qy)


def mask_where(w, h, pred):
    return {(x, y) for y in range(h) for x in range(w)
            if pred(x + 0.5 + NUDGE, y + 0.5 + NUDGE)}


def poly_mask(pts, w=20, h=20):
    return mask_where(w, h, lambda x, y: point_in_polygon(x, y, pts))


def rect_mask(x0, y0, x1, y1):
    """Inclusive pixel rectangle as a mask."""
    return {(x, y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)}


def stroke_mask(pts, width, w=20, h=20):
    """A thick polyline with round joins and caps."""
    r = width / 2.0
    segs = list(zip(pts, pts[1:])) or [(pts[0], pts[0])]
    return mask_where(w, h, lambda x, y: any(dist_to_segment(x, y, a, b) <= r
                                             for a, b in segs))


def disc_mask(cx, cy, r, w=20, h=20):
    return mask_where(w, h, lambda x, y: math.hypot(x - cx, y - cy) <= r)


def arc_points(cx, cy, r, a0, a1, steps=24):
    """Points of an arc; angles in degrees, 0 = right, 90 = down (screen y)."""
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / steps)))
            for i in range(steps + 1)]


def mirror_pts(pts, width):
    return [(width - x, y) for (x, y) in pts]


# ---------------------------------------------------------------------------
# XPM output
# ---------------------------------------------------------------------------

def write_xpm(path, name, canvas, palette):
    """palette: ordered list of (key, colour).  Only colours actually used
    are written, so the header's count is the true count."""
    used = {c for row in canvas.px for c in row}
    entries = [(k, v) for (k, v) in palette if k in used]
    unknown = used - {k for k, _ in palette}
    if unknown:
        raise ValueError("%s: keys without a colour: %r" % (name, unknown))
    if len(entries) > 16:
        raise ValueError("%s: %d colours, more than 16" % (name, len(entries)))
    lines = ["/* XPM */",
             "/* Generated by tools/art/make_art.py; edit the script, not this file. */",
             "static const char* const %s[] = {" % name,
             '"%d %d %d 1",' % (canvas.w, canvas.h, len(entries))]
    for k, v in entries:
        lines.append('"%s c %s",' % (k, v))
    rows = ['"%s"' % "".join(r) for r in canvas.px]
    lines.append(",\n".join(rows))
    lines.append("};")
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


# ---------------------------------------------------------------------------
# Toolbar strip: 13 pictures of 20 x 20
# ---------------------------------------------------------------------------

K = "."   # outline, near black
W = "w"   # white paper
L = "l"   # light grey: paper shading, metal highlight
M = "m"   # mid grey: metal, text lines
D = "d"   # dark grey: metal shadow
Y = "y"   # folder yellow
O = "o"   # folder shadow (ochre)
H = "h"   # folder highlight (pale yellow)
B = "b"   # blue
N = "n"   # navy
S = "s"   # sky blue highlight
R = "r"   # clipboard brown
Q = "q"   # clipboard dark brown
E = "e"   # red (scissor handles)
G = "g"   # green (undo / redo arrows)

STRIP_PALETTE = [
    (TRANSPARENT, "None"),
    (K, "#000000"),
    (W, "#FFFFFF"),
    (L, "#D4D4D4"),
    (M, "#A0A0A0"),
    (D, "#606060"),
    (Y, "#F8D040"),
    (O, "#C89818"),
    (H, "#FFF0A0"),
    (B, "#2858C8"),
    (N, "#102870"),
    (S, "#90B8F0"),
    (R, "#B07838"),
    (Q, "#6C4418"),
    (E, "#D03020"),
    (G, "#20A040"),
]

SIZE = 20


def draw_sheet(c, x0, y0, x1, y1, fold=4, lines=None):
    """A white sheet with its top-right corner folded over."""
    # The cut corner is a 45-degree diagonal from (x1-fold, y0) to (x1, y0+fold).
    c.fill_rect(x0, y0, x1, y1, W)
    for i in range(fold):
        c.hline(x1 - fold + 1 + i, x1, y0 + i, TRANSPARENT)
    c.hline(x0, x1 - fold, y0, K)
    c.line(x1 - fold, y0, x1, y0 + fold, K)
    c.vline(x1, y0 + fold, y1, K)
    c.hline(x0, x1, y1, K)
    c.vline(x0, y0, y1, K)
    # The folded-over flap: a small triangle under the diagonal.
    c.vline(x1 - fold, y0, y0 + fold, K)
    c.hline(x1 - fold, x1, y0 + fold, K)
    for i in range(2, fold):
        c.hline(x1 - fold + 1, x1 - fold + i - 1, y0 + i, L)
    if lines:
        for y in range(y0 + fold + 2, y1 - 1, 2):
            c.hline(x0 + 2, x1 - 2, y, M)


def pic_new(c):
    draw_sheet(c, 4, 1, 15, 18, fold=5)


def pic_open(c):
    # Back of the folder with its tab, darker because it is further away.
    back = rect_mask(1, 5, 14, 17) | rect_mask(2, 3, 7, 4)
    back -= {(2, 3), (7, 3)}
    c.paint(back, O, K)
    # The front flap, swung open and down towards the viewer.
    flap = poly_mask([(5, 9), (19, 9), (15.5, 18), (1, 18)])
    c.paint(flap, Y, K)
    # Highlight just under the flap's top edge gives it a bit of depth.
    c.hline(6, 16, 10, H)


def pic_save(c):
    # Body with one clipped corner, as on a 3.5-inch diskette.
    body = rect_mask(2, 2, 17, 17) - {(17, 2)}
    c.paint(body, B, K)
    c.set(16, 2, K)
    c.set(17, 3, K)
    # Metal shutter along the top, with its window.
    c.fill_rect(6, 3, 13, 7, L)
    c.rect(5, 2, 14, 8, K)
    c.fill_rect(10, 3, 12, 6, N)
    c.vline(6, 3, 7, W)
    # Label along the bottom, with two lines of writing.
    c.fill_rect(4, 10, 15, 16, W)
    c.rect(4, 10, 15, 17, K)
    c.hline(6, 13, 12, M)
    c.hline(6, 13, 14, M)
    # A highlight on the blue body.
    c.vline(3, 3, 16, S)


def pic_cut(c):
    # Two blades crossing at the pivot; each runs on into the handle opposite.
    pivot = (10.0, 8.6)
    blade_a = stroke_mask([(5.2, 1.6), pivot, (12.6, 11.4)], 3.2)
    blade_b = stroke_mask([(14.8, 1.6), pivot, (7.4, 11.4)], 3.2)
    c.paint(blade_b, L, K)
    c.paint(blade_a, L, K)
    # Finger rings: black rim, red grip, open middle.
    for cx in (5.5, 14.5):
        c.paint(disc_mask(cx, 14.5, 3.4), E, K)
        c.paint(disc_mask(cx, 14.5, 1.2), TRANSPARENT)
    # The rivet.
    c.fill_rect(9, 8, 10, 8, D)


def pic_copy(c):
    draw_sheet(c, 2, 1, 12, 13, fold=4, lines=True)
    draw_sheet(c, 7, 6, 17, 18, fold=4, lines=True)


def draw_clipboard(c, text_lines):
    board = rect_mask(3, 3, 16, 18) - {(3, 3), (16, 3), (3, 18), (16, 18)}
    c.paint(board, R, Q)
    # Sheet clipped to the board.
    c.fill_rect(5, 5, 14, 16, W)
    c.rect(5, 5, 14, 16, D)
    if text_lines:
        for y in (8, 10, 12, 14):
            c.hline(7, 12, y, M)
    # The metal clip, with the hole it hangs by.
    c.fill_rect(7, 3, 12, 5, M)
    c.rect(6, 2, 13, 6, K)
    c.hline(7, 12, 3, L)
    c.fill_rect(8, 1, 11, 2, K)
    c.fill_rect(9, 2, 10, 2, W)


def pic_paste(c):
    draw_clipboard(c, text_lines=True)


def undo_arrow_canvas():
    """An arrow pointing left whose tail curls round to the right and down."""
    c = Canvas(SIZE, SIZE)
    shaft = stroke_mask([(7.0, 7.0), (11.0, 7.0)] + arc_points(11.0, 11.0, 4.0, -90, 90)
                        + [(11.0, 15.0), (9.0, 15.0)], 3.2)
    head = poly_mask([(1.2, 7.0), (8.2, 1.2), (8.2, 12.8)])
    c.paint(shaft | head, G, K)
    return c


def pic_undo(c):
    c.blit(undo_arrow_canvas(), 0, 0)


def pic_redo(c):
    c.blit(undo_arrow_canvas().mirrored(), 0, 0)


# Bold letters for the two keyboard-layout buttons, drawn as filled polygons.
def zhe_polygons(x0, y0, x1, y1, stem, arm, bar):
    """The Cyrillic letter Zhe as polygons inside the box x0..x1, y0..y1.
    stem: width of the middle stem; arm: horizontal width of the four arms;
    bar: height of the short horizontals that join the arms to the stem."""
    cx = (x0 + x1) / 2.0
    cy = (y0 + y1) / 2.0
    s = stem / 2.0
    # Where the arms meet the joining bar, leaving a small gap to the stem.
    jx = cx - s - bar * 0.6
    left = [
        (x0 + arm * 0.15, y0),            # top of the upper arm, outer corner
        (x0 + arm * 1.15, y0),            # top of the upper arm, inner corner
        (jx + arm * 0.15, cy - bar / 2),  # upper arm meets the bar
        (cx - s, cy - bar / 2),
        (cx - s, cy + bar / 2),
        (jx + arm * 0.15, cy + bar / 2),  # lower arm leaves the bar
        (x0 + arm, y1),                   # foot of the lower arm, inner corner
        (x0, y1),                         # foot of the lower arm, outer corner
        (jx - arm * 0.75, cy),            # the notch between the arms
    ]
    width = x0 + x1
    stem_poly = [(cx - s, y0), (cx + s, y0), (cx + s, y1), (cx - s, y1)]
    return [left, mirror_pts(left, width)[::-1], stem_poly]


def polys_mask(polys, w=20, h=20):
    return mask_where(w, h, lambda x, y: any(point_in_polygon(x, y, p) for p in polys))


def mirror_mask(mask, w=20):
    """The mask together with its mirror image, so a letter drawn by halves
    comes out exactly symmetrical even where pixel centres sit on an edge."""
    return mask | {(w - 1 - x, y) for (x, y) in mask}


def pic_zhe(c):
    left, _, stem = zhe_polygons(1.0, 3.0, 19.0, 17.0, 2.0, 3.6, 2.0)
    c.paint(mirror_mask(polys_mask([left, stem])), K)


def pic_unicode(c):
    draw_clipboard(c, text_lines=False)
    # Left half of a bold U: upright, then the rounded bottom to the middle.
    half = [(6.9, 7.0), (9.0, 7.0), (9.0, 13.0), (10.0, 13.0), (10.0, 16.0), (8.0, 16.0),
            (7.0, 14.9), (6.9, 14.9)]
    c.paint(mirror_mask(poly_mask(half)), N)


def pic_help(c):
    # The hook: most of a circle, then a square-ended stem from its lower right;
    # a clear row separates the stem from the dot.
    hook = arc_points(10.0, 5.9, 3.3, 170, 400, 30)
    q = stroke_mask(hook + [(10.0, 10.0)], 3.9) | rect_mask(8, 10, 11, 13)
    c.paint(q, B, N)
    dot = rect_mask(8, 15, 11, 18) - {(8, 15), (11, 15), (8, 18), (11, 18)}
    c.paint(dot, B, N)


def pic_latin(c):
    x0, y0, x1, y1, v = 3.0, 3.0, 17.0, 17.0, 3.0
    n = [(x0, y0), (x0 + v, y0), (x1 - v, y1 - 5.0), (x1 - v, y0), (x1, y0),
         (x1, y1), (x1 - v, y1), (x0 + v, y0 + 5.0), (x0 + v, y1), (x0, y1)]
    c.paint(poly_mask(n), K)


def pic_ansi(c):
    draw_clipboard(c, text_lines=False)
    # Left half of a bold A: one leaning leg and half of the cross-bar.
    # The outer edge steepens towards the foot so the legs stay two pixels wide.
    leg = [(10.0, 7.0), (9.3, 7.0), (8.5, 8.0), (7.5, 10.0), (6.5, 13.0), (6.2, 16.0),
           (8.0, 16.0), (8.0, 13.0), (9.2, 10.0), (10.0, 10.0)]
    bar = rect_mask(8, 12, 9, 12)
    c.paint(mirror_mask(poly_mask(leg) | bar), N)


PICTURES = [pic_new, pic_open, pic_save, pic_cut, pic_copy, pic_paste, pic_undo,
            pic_redo, pic_zhe, pic_unicode, pic_help, pic_latin, pic_ansi]


def make_strip():
    strip = Canvas(SIZE * len(PICTURES), SIZE)
    for i, draw in enumerate(PICTURES):
        c = Canvas(SIZE, SIZE)
        draw(c)
        # Keep the 1-pixel transparent margin whatever a picture did.
        for k in range(SIZE):
            for (x, y) in ((k, 0), (k, SIZE - 1), (0, k), (SIZE - 1, k)):
                c.set(x, y, TRANSPARENT)
        strip.blit(c, i * SIZE, 0)
    return strip


# ---------------------------------------------------------------------------
# Application icon: teal Zhe on a cream rounded square
# ---------------------------------------------------------------------------

CREAM = (0xFF, 0xFF, 0xF5)
TEAL = (0x00, 0x8C, 0x8C)
BORDER = (0x5A, 0x78, 0x78)

# Letter keys by coverage: cream, then four mixes, then teal; the mixes
# smooth the diagonal arms at small sizes.
LETTER_KEYS = "c1234t"
BORDER_KEYS = "c56b"   # cream mixed with the border colour
ICON_CORNER = 0.2      # corner radius as a share of the side


def mix(a, b, t):
    return "#%02X%02X%02X" % tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


ICON_PALETTE = [(TRANSPARENT, "None")] + \
    [(k, mix(CREAM, TEAL, i / (len(LETTER_KEYS) - 1))) for i, k in enumerate(LETTER_KEYS)] + \
    [(k, mix(CREAM, BORDER, i / (len(BORDER_KEYS) - 1))) for i, k in enumerate(BORDER_KEYS)
     if k != "c"]


def in_rounded_square(x, y, x0, y0, x1, y1, r):
    qx = min(max(x, x0 + r), x1 - r)
    qy = min(max(y, y0 + r), y1 - r)
    return math.hypot(x - qx, y - qy) <= r


def coverage(pred, x, y, n=6):
    hits = 0
    for j in range(n):
        for i in range(n):
            if pred(x + (i + 0.5) / n, y + (j + 0.5) / n):
                hits += 1
    return hits / (n * n)


def icon_letter(size):
    """The letter's polygons for a square icon of the given side.  Each size
    has its own box so that the stem, the joining bar and the top and bottom
    edges fall on whole pixels and stay crisp; only the diagonals are smoothed."""
    boxes = {
        #    x0    y0    x1    y1   stem  arm  bar
        48: (5.0, 7.0, 43.0, 41.0, 6.0, 8.5, 6.0),
        32: (3.0, 5.0, 29.0, 27.0, 4.0, 6.0, 4.0),
        16: (2.0, 2.0, 14.0, 14.0, 2.0, 2.4, 2.0),
    }
    return zhe_polygons(*boxes[size])


def make_icon(size):
    c = Canvas(size, size)
    r = size * ICON_CORNER
    bw = 1.0  # the border is one pixel at every size
    polys = icon_letter(size)
    in_letter = lambda x, y: any(point_in_polygon(x, y, p) for p in polys)
    outer = lambda x, y: in_rounded_square(x, y, 0, 0, size, size, r)
    inner = lambda x, y: in_rounded_square(x, y, bw, bw, size - bw, size - bw, r - bw)
    for y in range(size):
        for x in range(size):
            a = coverage(outer, x, y)
            if a < 0.5:
                continue  # outside the rounded corners: transparent
            inside = coverage(inner, x, y)
            border_share = 1.0 - inside / a if a > 0 else 0.0
            if border_share > 0.2:
                k = BORDER_KEYS[min(3, max(1, round(border_share * 3)))]
            else:
                t = coverage(in_letter, x, y)
                k = LETTER_KEYS[round(t * (len(LETTER_KEYS) - 1))]
            c.set(x, y, k)
    return c


# --- The desktop's icons: PNG in true colour with alpha, and SVG --------------

# The sizes of the hicolor theme that the program installs.
DESKTOP_ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


def desktop_icon_letter(size):
    """Boxes of the letter beyond the XPM sizes: the 32 px box scaled by whole factors keeps the
    stem and bars on whole pixels; 24 px has its own."""
    if size in (16, 32, 48):
        return icon_letter(size)
    if size == 24:
        return zhe_polygons(2.0, 3.0, 22.0, 21.0, 2.0, 4.2, 2.0)
    k = size / 32.0
    return zhe_polygons(*(v * k for v in (3.0, 5.0, 29.0, 27.0, 4.0, 6.0, 4.0)))


def write_png(path, w, h, rgba_rows):
    """rgba_rows: h rows of w (r, g, b, a) tuples."""
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in rgba_rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)


def blend(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def desktop_icon_pixels(size):
    """The icon as the XPM draws it, with the coverage kept as colour and alpha."""
    r = size * ICON_CORNER
    bw = 1.0
    polys = desktop_icon_letter(size)
    n = 6 if size <= 64 else 3
    in_letter = lambda x, y: any(point_in_polygon(x, y, p) for p in polys)
    outer = lambda x, y: in_rounded_square(x, y, 0, 0, size, size, r)
    inner = lambda x, y: in_rounded_square(x, y, bw, bw, size - bw, size - bw, r - bw)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            a = coverage(outer, x, y, n)
            if a == 0:
                row.append((0, 0, 0, 0))
                continue
            border_share = 1.0 - coverage(inner, x, y, n) / a
            colour = blend(blend(CREAM, TEAL, coverage(in_letter, x, y, n)), BORDER, border_share)
            row.append(colour + (round(a * 255),))
        rows.append(row)
    return rows


def hex_colour(rgb):
    return "#%02X%02X%02X" % rgb


def write_svg(path):
    """The 48 px drawing as shapes, for any size."""
    size = 48
    r = size * ICON_CORNER
    polys = icon_letter(size)
    shapes = ['  <polygon fill="%s" points="%s"/>' %
              (hex_colour(TEAL), " ".join("%g,%g" % (round(x, 3), round(y, 3)) for x, y in p))
              for p in polys]
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!-- Generated by tools/art/make_art.py; edit the script, not this file. -->',
             '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
             % (size, size, size, size),
             '  <rect x="0.5" y="0.5" width="%g" height="%g" rx="%g" fill="%s" stroke="%s" '
             'stroke-width="1"/>' % (size - 1, size - 1, r - 0.5, hex_colour(CREAM),
                                     hex_colour(BORDER))] + shapes + ['</svg>']
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


# ---------------------------------------------------------------------------

def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(os.path.dirname(here))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "src", "resources", "art")
    os.makedirs(out, exist_ok=True)
    write_xpm(os.path.join(out, "toolbar_strip.xpm"), "toolbar_strip_xpm", make_strip(),
              STRIP_PALETTE)
    for size, name in ((48, "vestrum_icon"), (32, "vestrum_icon_32"), (16, "vestrum_icon_16")):
        write_xpm(os.path.join(out, name + ".xpm"), name + "_xpm", make_icon(size), ICON_PALETTE)
    icons = os.path.join(out, "icons")
    os.makedirs(icons, exist_ok=True)
    for size in DESKTOP_ICON_SIZES:
        write_png(os.path.join(icons, "vestrum-%d.png" % size), size, size,
                  desktop_icon_pixels(size))
    write_svg(os.path.join(icons, "vestrum.svg"))


if __name__ == "__main__":
    main()
