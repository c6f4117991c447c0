#!/usr/bin/env python3
"""Draws every picture of Tarvik and writes it as an XPM file next to this script.

Run it after changing a glyph or a drawing; the XPM files it writes are
committed, so the build never needs Python.

    python3 resources/pictures/make_pictures.py

The element symbols come from one hand-made bold pixel font (2-pixel strokes,
12 pixels high), so the builder's atom pictures, the drag cursors and the
tool buttons all show the very same letters. Which element pictures there
are, their names, symbols and tool button colours, it reads from the element
table, model/elements.h.
"""

import math
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))

NONE = "None"
BLACK = "#000000"
WHITE = "#FFFFFF"

# ---------------------------------------------------------------------------
# The symbol font: '#' is ink. Capitals are 12 rows high; lower-case letters
# are 12 rows too, with the x-height starting at row 4.

GLYPHS = {
    "C": """
..####..
.######.
##....##
##......
##......
##......
##......
##......
##......
##....##
.######.
..####..""",
    "H": """
##....##
##....##
##....##
##....##
##....##
########
########
##....##
##....##
##....##
##....##
##....##""",
    "O": """
..####..
.######.
##....##
##....##
##....##
##....##
##....##
##....##
##....##
##....##
.######.
..####..""",
    "N": """
##....##
###...##
###...##
####..##
####..##
##.##.##
##.##.##
##..####
##..####
##...###
##...###
##....##""",
    "S": """
..####..
.######.
##....##
##......
###.....
.#####..
..#####.
.....###
......##
##....##
.######.
..####..""",
    "P": """
######..
#######.
##....##
##....##
##....##
#######.
######..
##......
##......
##......
##......
##......""",
    "F": """
#######
#######
##.....
##.....
##.....
######.
######.
##.....
##.....
##.....
##.....
##.....""",
    # B stays narrow so that "Br" fits between the electron dots.
    "B": """
#####.
######
##..##
##..##
#####.
#####.
######
##..##
##..##
##..##
######
#####.""",
    "l": """
##
##
##
##
##
##
##
##
##
##
##
##""",
    "r": """
.....
.....
.....
.....
##.##
#####
###..
##...
##...
##...
##...
##...""",
}


def glyph_rows(ch):
    return GLYPHS[ch].strip("\n").split("\n")


def text_size(text, gap=1):
    widths = [len(glyph_rows(c)[0]) for c in text]
    return sum(widths) + gap * (len(text) - 1), 12


# ---------------------------------------------------------------------------
# A picture is a grid of colour names ("#RRGGBB" or "None").

class Picture:
    def __init__(self, width, height, fill=WHITE):
        self.width = width
        self.height = height
        self.px = [[fill] * width for _ in range(height)]

    def get(self, x, y):
        return self.px[y][x]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y][x] = colour

    def text(self, text, x, y, colour, gap=1):
        for ch in text:
            rows = glyph_rows(ch)
            for dy, row in enumerate(rows):
                for dx, cell in enumerate(row):
                    if cell == "#":
                        self.set(x + dx, y + dy, colour)
            x += len(rows[0]) + gap

    def centred_text(self, text, cx, cy, colour, gap=1):
        """Centres the text's box on the point (cx, cy) given in pixel-edge
        coordinates: (10, 10) is the middle of a 20 x 20 picture."""
        w, h = text_size(text, gap)
        self.text(text, int(round(cx - w / 2)), int(round(cy - h / 2)), colour, gap)

    def outline(self, ink, edge, empty):
        """Rims the `ink` with `edge`: every `empty` pixel that touches ink
        (8-neighbours) and every enclosed counter (inside an O, a P, a B)."""
        outside = set()
        todo = [(x, y) for x in range(self.width) for y in (0, self.height - 1)]
        todo += [(x, y) for y in range(self.height) for x in (0, self.width - 1)]
        while todo:
            x, y = todo.pop()
            if (x, y) in outside or not (0 <= x < self.width and 0 <= y < self.height):
                continue
            if self.px[y][x] != empty:
                continue
            outside.add((x, y))
            todo += [(x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)]

        def touches_ink(x, y):
            for dy in (-1, 0, 1):
                for dx in (-1, 0, 1):
                    nx, ny = x + dx, y + dy
                    if 0 <= nx < self.width and 0 <= ny < self.height and self.px[ny][nx] == ink:
                        return True
            return False

        marks = [(x, y) for y in range(self.height) for x in range(self.width)
                 if self.px[y][x] == empty and ((x, y) not in outside or touches_ink(x, y))]
        for x, y in marks:
            self.px[y][x] = edge
        # Close single-pixel pockets the rim leaves in half-open counters (S).
        changed = True
        while changed:
            changed = False
            for y in range(1, self.height - 1):
                for x in range(1, self.width - 1):
                    if self.px[y][x] != empty:
                        continue
                    around = [self.px[y][x + 1], self.px[y][x - 1], self.px[y + 1][x], self.px[y - 1][x]]
                    if sum(c != empty for c in around) >= 3:
                        self.px[y][x] = edge
                        changed = True

    def colours(self):
        seen = []
        for row in self.px:
            for c in row:
                if c not in seen:
                    seen.append(c)
        return seen


XPM_KEYS = ".#+@$%&*=-;>,')!~{]^/(_:<[}|1234567890abcdefghijklmnopqrstuvwxyz"


def write_xpm(name, pic, max_colours=16):
    colours = pic.colours()
    if NONE in colours:  # the transparent colour gets the blank key, as usual in XPM
        colours.remove(NONE)
        colours.insert(0, NONE)
    assert len(colours) <= max_colours, (name, len(colours))
    keys = {}
    for i, c in enumerate(colours):
        keys[c] = " " if c == NONE else XPM_KEYS[i]
    ident = "tarvik_" + "".join(ch if ch.isalnum() else "_" for ch in name)
    lines = ["/* XPM */", f"static const char *{ident}[] = {{",
             f'"{pic.width} {pic.height} {len(colours)} 1",']
    for c in colours:
        lines.append(f'"{keys[c]} c {c}",')
    for y, row in enumerate(pic.px):
        end = "," if y < pic.height - 1 else ""
        lines.append('"' + "".join(keys[c] for c in row) + '"' + end)
    lines.append("};")
    with open(os.path.join(HERE, name + ".xpm"), "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


# ---------------------------------------------------------------------------
# Shapes with sub-pixel sampling. `shade(x, y)` returns a colour or None for
# "not covered"; a pixel takes the colour most of its samples agree on, so
# edges stay crisp (no blending), which is what 16-colour art needs.

def sample(pic, shade, n=4, threshold=0.5):
    for y in range(pic.height):
        for x in range(pic.width):
            votes = {}
            for sy in range(n):
                for sx in range(n):
                    c = shade(x + (sx + 0.5) / n, y + (sy + 0.5) / n)
                    if c is not None:
                        votes[c] = votes.get(c, 0) + 1
            if votes:
                c, _ = max(votes.items(), key=lambda kv: kv[1])
                if sum(votes.values()) >= threshold * n * n:
                    pic.set(x, y, c)


def polygon(cx, cy, r, n, start_deg):
    return [(cx + r * math.cos(math.radians(start_deg + 360 * k / n)),
             cy + r * math.sin(math.radians(start_deg + 360 * k / n))) for k in range(n)]


def draw_ring(pic, cx, cy, r, width, colour):
    def shade(x, y):
        return colour if abs(math.hypot(x - cx, y - cy) - r) <= width / 2 else None
    sample(pic, shade)


def draw_disc(pic, cx, cy, r, colour):
    def shade(x, y):
        return colour if math.hypot(x - cx, y - cy) <= r else None
    sample(pic, shade)


# ---------------------------------------------------------------------------
# Element pictures of the builder and the 3-D legend.

def read_elements():
    """The rows of the element table, model/elements.h, as dictionaries of
    their fields (strings without quotes, a tool face as a tuple)."""
    path = os.path.join(HERE, "..", "..", "model", "elements.h")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    table = text[text.index("kElements[ELEMENT_COUNT] = {"):]
    table = table[:table.index("\n};")]
    rows = []
    for chunk in table.split("{.Code = ")[1:]:
        row = {}
        for name, value in re.findall(r"\.(\w+) = (\{[^}]*\}|[^,\n]+)", chunk):
            if value.startswith("{"):
                row[name] = tuple(re.findall(r'"([^"]*)"', value)) or value
            elif '"' in value:
                row[name] = re.search(r'"([^"]*)"', value).group(1)
            else:
                row[name] = value.strip("}")
        rows.append(row)
    if not rows:
        raise SystemExit("no element rows in " + path)
    return rows


ELEMENTS = read_elements()

# The builder's picture and the legend's: 20 x 20 with the symbol in the
# middle. A builder picture of its own (hydrogen's) is the small one below.
ATOM_PICTURES = [(e["Legend"], e["Symbol"]) for e in ELEMENTS]
SMALL_PICTURES = [(e["Picture"], e["Symbol"]) for e in ELEMENTS if e["Picture"] != e["Legend"]]

CURSORS = [(e["Cursor"], e["Symbol"]) for e in ELEMENTS]


def atom_pictures():
    for name, symbol in ATOM_PICTURES:
        pic = Picture(20, 20, WHITE)
        pic.centred_text(symbol, 10, 10, BLACK)
        write_xpm(name, pic)
    # The builder's hydrogen: 14 x 14, drawn 3 pixels into its cell, so the H
    # lands where it sits in "hydrogenatom".
    for name, symbol in SMALL_PICTURES:
        h = Picture(14, 14, WHITE)
        h.centred_text(symbol, 7, 7, BLACK)
        write_xpm(name, h)
    write_xpm("electron", Picture(3, 3, BLACK))
    write_xpm("blank", Picture(20, 20, WHITE))


def cursors():
    # Hot spot (15, 15): the symbol's box is centred on the middle of that
    # pixel, and a white rim keeps it visible over black bonds and letters.
    for name, symbol in CURSORS:
        pic = Picture(32, 32, NONE)
        pic.centred_text(symbol, 15.5, 15.5, BLACK)
        pic.outline(BLACK, WHITE, NONE)
        write_xpm(name, pic)


# ---------------------------------------------------------------------------
# Tool buttons: each element as a ball in its colour of the 3-D view, with
# its symbol; the four rings as skeletal formulas.

# bitmap, symbol, ball colour, rim, letter colour
ELEMENT_BUTTONS = [(e["ToolPicture"], e["Symbol"]) + e["ToolFace"] for e in ELEMENTS]


def element_buttons():
    for bitmap, symbol, ball, rim, ink in ELEMENT_BUTTONS:
        pic = Picture(20, 20, NONE)
        draw_disc(pic, 10, 10, 9.9, rim)
        draw_disc(pic, 10, 10, 8.9, ball)
        pic.centred_text(symbol, 10, 10, ink)
        write_xpm(bitmap, pic)


RING_INK = BLACK


def inside_polygon(x, y, points):
    inside = False
    j = len(points) - 1
    for i in range(len(points)):
        (xi, yi), (xj, yj) = points[i], points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def draw_polygon_ring(pic, cx, cy, r, n, start_deg, width, colour):
    """A regular polygon's outline of constant width: the polygon minus the
    same polygon shrunk by `width` measured across each side."""
    outer = polygon(cx, cy, r, n, start_deg)
    inner = polygon(cx, cy, r - width / math.cos(math.pi / n), n, start_deg)

    def shade(x, y):
        return colour if inside_polygon(x, y, outer) and not inside_polygon(x, y, inner) else None
    sample(pic, shade)


def ring_buttons():
    # Hexagons stand on a corner like the builder's ring templates.
    pic = Picture(20, 20, NONE)
    draw_polygon_ring(pic, 10, 10, 9.6, 6, -90, 2, RING_INK)
    draw_ring(pic, 10, 10, 4.0, 1.6, RING_INK)
    write_xpm("609", pic)

    pic = Picture(20, 20, NONE)
    draw_polygon_ring(pic, 10, 10, 9.6, 6, -90, 2, RING_INK)
    write_xpm("610", pic)

    pic = Picture(20, 20, NONE)
    draw_polygon_ring(pic, 10, 10.9, 9.6, 5, -90, 2, RING_INK)
    write_xpm("611", pic)

    pic = Picture(20, 20, NONE)
    draw_polygon_ring(pic, 10, 10, 7 * math.sqrt(2), 4, 45, 2, RING_INK)
    write_xpm("612", pic)


# ---------------------------------------------------------------------------
# The icon: an atom with three orbits round a red nucleus.

def ellipse_point(cx, cy, a, b, angle_deg, param_deg):
    t, p = math.radians(angle_deg), math.radians(param_deg)
    u, v = a * math.cos(p), b * math.sin(p)
    return cx + u * math.cos(t) - v * math.sin(t), cy + u * math.sin(t) + v * math.cos(t)


def shaded_ball(cx, cy, r, rim, base, shade, light):
    """A ball lit from the upper left: rim, shadow, body and highlight."""
    lx, ly, lz = -0.45, -0.55, 0.70

    def colour(x, y):
        dx, dy = (x - cx) / r, (y - cy) / r
        d2 = dx * dx + dy * dy
        if d2 > 1:
            return None
        if math.sqrt(d2) * r > r - 1.1:
            return rim
        i = dx * lx + dy * ly + math.sqrt(1 - d2) * lz
        if i > 0.93:
            return light
        if i < 0.30:
            return shade
        return base
    return colour


def icon():
    pic = Picture(32, 32, NONE)
    cx = cy = 16
    a, b = 13.6, 5.2
    # Tilt of each orbit and where on it its electron sits: the three
    # electrons end up 120 degrees apart.
    orbits = [(90, 0), (30, 180), (150, 180)]
    points = [ellipse_point(cx, cy, a, b, tilt, k / 2) for tilt, _ in orbits for k in range(720)]
    # Plain 1-pixel orbits: a pixel is on when its centre lies near the curve.
    for y in range(pic.height):
        for x in range(pic.width):
            if min(math.hypot(x + 0.5 - px, y + 0.5 - py) for px, py in points) <= 0.6:
                pic.set(x, y, "#1060E0")
    sample(pic, shaded_ball(cx, cy, 4.6, "#800000", "#FF0000", "#C00000", "#FFC0C0"))
    for tilt, where in orbits:
        ex, ey = ellipse_point(cx, cy, a, b, tilt, where)
        sample(pic, shaded_ball(ex, ey, 2.3, "#808000", "#FFFF00", "#FFFF00", "#FFFFFF"))
    write_xpm("ATOMBOMB", pic)


# ---------------------------------------------------------------------------
# The splash picture: the program's name over a model of ethanol in the
# colours of the 3-D view.

TITLE = "#000080"
TITLE_MID = "#5555AA"
TITLE_LIGHT = "#AAAAD5"

SMALL_CAPS = {  # 5 x 7
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": ["###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    " ": ["..", "..", "..", "..", "..", "..", ".."],
}


def small_caps(pic, text, y, colour):
    width = sum(len(SMALL_CAPS[c][0]) + 1 for c in text) - 1
    x = (pic.width - width) // 2
    for ch in text:
        rows = SMALL_CAPS[ch]
        for dy, row in enumerate(rows):
            for dx, cell in enumerate(row):
                if cell == "#":
                    pic.set(x + dx, y + dy, colour)
        x += len(rows[0]) + 1


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def annulus(cx, cy, outer, inner):
    return lambda x, y: inner <= math.hypot(x - cx, y - cy) <= outer


def disc(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) <= r


def poly(*points):
    return lambda x, y: inside_polygon(x, y, points)


def bar(ax, ay, bx, by, width):
    """A straight stroke with square ends."""
    vx, vy = bx - ax, by - ay
    n = math.hypot(vx, vy)
    ox, oy = -vy / n * width / 2, vx / n * width / 2
    return poly((ax + ox, ay + oy), (bx + ox, by + oy), (bx - ox, by - oy), (ax - ox, ay - oy))


def title_letters(H=40, X=29, w=8):
    """The strokes of "Tarvik", each letter as (advance, [shapes]) in a box
    whose top is the cap height and whose bottom is the baseline."""
    top = H - X
    # r: the stem and the upper left part of a ring round (r_cx, r_cy).
    r_cx, r_cy = w + 9.5, top + 14
    r_shoulder = annulus(r_cx, r_cy, 14, r_cx - w - 1.5)
    # v: a downward trapezoid with the notch between the arms cut out.
    v_outline = poly((0, top), (29, top), (19.5, H), (9.5, H))
    v_notch = poly((8.4, top - 1), (20.6, top - 1), (14.5, H - 10.4))
    return [
        (28, [rect(0, 0, 32, w), rect(16 - w / 2, 0, 16 + w / 2, H)]),
        (33, [annulus(14.5, H - 14.5, 14.5, 14.5 - w), rect(29 - w, top, 29, H)]),
        (25, [rect(0, top, w, H),
              lambda x, y: y <= r_cy and w - 1 <= x <= r_cx + 6 and r_shoulder(x, y)]),
        (32, [lambda x, y: top <= y <= H and v_outline(x, y) and not v_notch(x, y)]),
        (12, [rect(0, top, w, H), disc(w / 2, top - 8, 4.8)]),
        (28, [rect(0, 0, w, H),
              lambda x, y: top <= y <= H - 6 and bar(w - 2, H - 9, 26, top + 1, w + 1)(x, y),
              lambda x, y: y <= H and x >= w and bar(w + 2, H - 17, 24, H + 2, w + 1)(x, y)]),
    ]


def draw_title(pic, top):
    letters = title_letters()
    total = sum(advance for advance, _ in letters[:-1]) + 27
    left = (pic.width - total) / 2
    n = 4
    for advance, shapes in letters:
        for py in range(top - 2, top + 44):
            for px in range(int(left) - 2, int(left) + 36):
                hits = 0
                for sy in range(n):
                    for sx in range(n):
                        x = px + (sx + 0.5) / n - left
                        y = py + (sy + 0.5) / n - top
                        if any(s(x, y) for s in shapes):
                            hits += 1
                if hits == 0:
                    continue
                level = [TITLE_LIGHT, TITLE_MID, TITLE][min(2, hits * 3 // (n * n + 1))]
                old = pic.get(px, py)
                order = [WHITE, TITLE_LIGHT, TITLE_MID, TITLE]
                if order.index(level) > order.index(old):
                    pic.set(px, py, level)
        left += advance


def vadd(p, q, k=1.0):
    return tuple(a + k * b for a, b in zip(p, q))


def vscale(p, k):
    return tuple(a * k for a in p)


def vunit(p):
    return vscale(p, 1 / math.sqrt(sum(a * a for a in p)))


def vcross(p, q):
    return (p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0])


HALF_TETRAHEDRAL = math.radians(109.47 / 2)


def remaining_bonds(a, b):
    """The two tetrahedral directions left at an atom with bonds along a and b."""
    w = vunit(vscale(vadd(a, b), -1))
    n = vunit(vcross(a, b))
    c, s = math.cos(HALF_TETRAHEDRAL), math.sin(HALF_TETRAHEDRAL)
    return vadd(vscale(w, c), n, s), vadd(vscale(w, c), n, -s)


def ethanol(yaw_deg, pitch_deg):
    """Atom centres (x, y, z, element) of ethanol in angstrom, the C-C-O-H
    chain zig-zagging in the picture plane before the turn; y grows
    downwards and z away from the viewer."""
    s, c = math.sin(HALF_TETRAHEDRAL), math.cos(HALF_TETRAHEDRAL)
    up, down, back = (s, -c, 0.0), (s, c, 0.0), (-s, -c, 0.0)
    c1 = (0.0, 0.0, 0.0)
    c2 = vadd(c1, up, 1.52)
    o = vadd(c2, down, 1.43)
    atoms = [(c1, "C"), (c2, "C"), (o, "O"), (vadd(o, up, 0.96), "H"), (vadd(c1, back, 1.09), "H")]
    atoms += [(vadd(c1, d, 1.09), "H") for d in remaining_bonds(up, back)]
    atoms += [(vadd(c2, d, 1.09), "H") for d in remaining_bonds(vscale(up, -1), down)]

    yaw, pitch = math.radians(yaw_deg), math.radians(pitch_deg)

    def turn(p):
        x, y, z = p
        x, z = x * math.cos(yaw) + z * math.sin(yaw), -x * math.sin(yaw) + z * math.cos(yaw)
        y, z = y * math.cos(pitch) - z * math.sin(pitch), y * math.sin(pitch) + z * math.cos(pitch)
        return x, y, z
    return [(turn(p), e) for p, e in atoms]


BALLS = {
    # element: radius in pixels, rim, shade, body, highlight
    "C": (23, BLACK, "#202020", "#404040", "#A0A0A0"),
    "O": (21, "#800000", "#C00000", "#FF0000", "#FF9090"),
    "H": (14, "#808000", "#C0C000", "#FFFF00", "#FFFFC0"),
}


def splash():
    pic = Picture(200, 200, WHITE)
    for i in range(200):
        for j in (0, 1, 198, 199):
            pic.set(i, j, TITLE)
            pic.set(j, i, TITLE)
    draw_title(pic, 16)

    scale, cx, cy = 31, 100, 120
    atoms = ethanol(15, 30)
    xs = [p[0] for p, _ in atoms]
    ys = [p[1] for p, _ in atoms]
    mx, my = (max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2
    for (x, y, z), e in sorted(atoms, key=lambda a: -a[0][2]):
        r, rim, shade, body, light = BALLS[e]
        sample(pic, shaded_ball(cx + (x - mx) * scale, cy + (y - my) * scale, r, rim, body, shade, light))
    small_caps(pic, "CHEMICAL BONDING", 182, TITLE)
    write_xpm("BITMAP_1", pic)



# ---------------------------------------------------------------------------
# The same tool buttons, icon and splash as SVG, which the real program
# draws at the screen's resolution; the XPM files above stay for the
# headless backend and as a fallback.

def svg_ball(cx, cy, r, body, rim, light, name):
    """A ball lit from the upper left: a radial gradient and its rim."""
    return (f'<radialGradient id="{name}" cx="{cx:.3f}" cy="{cy:.3f}" r="{r:.3f}" '
            f'fx="{cx - 0.35 * r:.3f}" fy="{cy - 0.4 * r:.3f}" gradientUnits="userSpaceOnUse">'
            f'<stop offset="0" stop-color="{light}"/><stop offset="0.5" stop-color="{body}"/>'
            f'<stop offset="1" stop-color="{rim}"/></radialGradient>'
            f'<circle cx="{cx:.3f}" cy="{cy:.3f}" r="{r - 0.5:.3f}" fill="url(#{name})" '
            f'stroke="{rim}" stroke-width="1"/>')


def write_svg(name, width, height, body):
    with open(f"{name}.svg", "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
                f'width="{width}" height="{height}" viewBox="0 0 {width} {height}">\n'
                f'{body}\n</svg>\n')


def svg_letters(text, cx, baseline, size, colour):
    return (f'<text x="{cx}" y="{baseline}" font-family="DejaVu Sans, sans-serif" '
            f'font-weight="bold" font-size="{size}" fill="{colour}" '
            f'text-anchor="middle">{text}</text>')


def lighter(colour, t):
    rgb = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{int(c + (255 - c) * t):02X}" for c in rgb)


def svg_buttons():
    for bitmap, symbol, ball, rim, ink in ELEMENT_BUTTONS:
        size = 11 if len(symbol) == 1 else 9
        body = svg_ball(10, 10, 9.9, ball, rim, lighter(ball, 0.6), "b")
        body += svg_letters(symbol, 10, 10 + size * 0.36, size, ink)
        write_svg(bitmap, 20, 20, body)

    def polygon_path(cx, cy, r, n, start_deg):
        pts = polygon(cx, cy, r, n, start_deg)
        return " ".join(f"{x:.3f},{y:.3f}" for x, y in pts)

    ring = 'fill="none" stroke="{}" stroke-width="2" stroke-linejoin="miter"'.format(RING_INK)
    # The outline's middle lies a half stroke inside the XPM's outer edge.
    inset = 1 / math.cos(math.pi / 6)
    hexagon = f'<polygon points="{polygon_path(10, 10, 9.6 - inset, 6, -90)}" {ring}/>'
    write_svg("609", 20, 20, hexagon +
              f'<circle cx="10" cy="10" r="3.2" fill="none" stroke="{RING_INK}" stroke-width="1.6"/>')
    write_svg("610", 20, 20, hexagon)
    inset5 = 1 / math.cos(math.pi / 5)
    write_svg("611", 20, 20,
              f'<polygon points="{polygon_path(10, 10.9, 9.6 - inset5, 5, -90)}" {ring}/>')
    inset4 = 1 / math.cos(math.pi / 4)
    write_svg("612", 20, 20,
              f'<polygon points="{polygon_path(10, 10, 7 * math.sqrt(2) - inset4, 4, 45)}" {ring}/>')


def svg_icon():
    cx = cy = 16
    a, b = 13.6, 5.2
    orbits = [(90, 0), (30, 180), (150, 180)]
    body = ""
    for tilt, _ in orbits:
        body += (f'<ellipse cx="{cx}" cy="{cy}" rx="{a}" ry="{b}" fill="none" stroke="#1060E0" '
                 f'stroke-width="1.1" transform="rotate({tilt} {cx} {cy})"/>')
    body += svg_ball(cx, cy, 4.6, "#FF0000", "#800000", "#FFC0C0", "n")
    for i, (tilt, where) in enumerate(orbits):
        ex, ey = ellipse_point(cx, cy, a, b, tilt, where)
        body += svg_ball(ex, ey, 2.6, "#FFFF00", "#808000", "#FFFFFF", f"e{i}")
    write_svg("ATOMBOMB", 32, 32, body)


def svg_splash():
    body = f'<rect x="1" y="1" width="198" height="198" fill="white" stroke="{TITLE}" stroke-width="2"/>'
    body += svg_letters("Tarvik", 100, 56, 46, TITLE)
    scale, cx, cy = 31, 100, 120
    atoms = ethanol(15, 30)
    xs = [p[0] for p, _ in atoms]
    ys = [p[1] for p, _ in atoms]
    mx, my = (max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2
    for i, ((x, y, z), e) in enumerate(sorted(atoms, key=lambda a: -a[0][2])):
        r, rim, shade, colour, light = BALLS[e]
        body += svg_ball(cx + (x - mx) * scale, cy + (y - my) * scale, r, colour, rim, light, f"a{i}")
    body += (f'<text x="100" y="189" font-family="DejaVu Sans, sans-serif" font-size="9" '
             f'fill="{TITLE}" text-anchor="middle">CHEMICAL BONDING</text>')
    write_svg("BITMAP_1", 200, 200, body)

# ---------------------------------------------------------------------------

def main():
    atom_pictures()
    cursors()
    element_buttons()
    ring_buttons()
    icon()
    splash()
    svg_buttons()
    svg_icon()
    svg_splash()


if __name__ == "__main__":
    main()
