#!/usr/bin/env python3
"""Draws the artwork of the installation folder: skins, skin thumbnails, frame pictures
and shortcut icons. Standard library only; every picture is drawn here from shapes."""

import argparse
import configparser
import math
import os
import struct
import zlib

# --- pictures -----------------------------------------------------------------------

class Canvas:
    """RGBA picture with anti-aliased shape filling (4 x 4 samples per pixel)."""

    SAMPLES = [(i + 0.5) / 4 for i in range(4)]

    def __init__(self, width, height, background=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.pixels = [list(background) for _ in range(width * height)]

    def fill(self, inside, colour, box=None):
        """Paints colour wherever inside(x, y) holds; box limits the work (x0, y0, x1, y1)."""
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.width, int(math.ceil(x1))), min(self.height, int(math.ceil(y1)))
        r, g, b = colour[:3]
        alpha = colour[3] if len(colour) > 3 else 255
        for y in range(y0, y1):
            for x in range(x0, x1):
                hits = sum(1 for sy in self.SAMPLES for sx in self.SAMPLES if inside(x + sx, y + sy))
                if hits:
                    self.blend(x, y, (r, g, b), alpha * hits / 16)

    def blend(self, x, y, rgb, alpha):
        p = self.pixels[y * self.width + x]
        a = alpha / 255
        out_a = a + p[3] / 255 * (1 - a)
        if out_a <= 0:
            return
        for i in range(3):
            p[i] = round((rgb[i] * a + p[i] * (p[3] / 255) * (1 - a)) / out_a)
        p[3] = round(out_a * 255)

    def rect(self, x0, y0, x1, y1, colour):
        self.fill(lambda x, y: x0 <= x < x1 and y0 <= y < y1, colour, (x0, y0, x1, y1))

    def round_rect(self, x0, y0, x1, y1, radius, colour):
        def inside(x, y):
            cx = min(max(x, x0 + radius), x1 - radius)
            cy = min(max(y, y0 + radius), y1 - radius)
            return x0 <= x <= x1 and y0 <= y <= y1 and (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
        self.fill(inside, colour, (x0, y0, x1 + 1, y1 + 1))

    def circle(self, cx, cy, radius, colour):
        self.fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2, colour,
                  (cx - radius, cy - radius, cx + radius + 1, cy + radius + 1))

    def ring(self, cx, cy, outer, inner, colour):
        self.fill(lambda x, y: inner ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= outer ** 2, colour,
                  (cx - outer, cy - outer, cx + outer + 1, cy + outer + 1))

    def polygon(self, points, colour):
        def inside(x, y):
            hit = False
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                    hit = not hit
            return hit
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.fill(inside, colour, (min(xs), min(ys), max(xs) + 1, max(ys) + 1))

    def line(self, ax, ay, bx, by, width, colour):
        """A stroke with round ends."""
        length2 = (bx - ax) ** 2 + (by - ay) ** 2

        def inside(x, y):
            t = 0 if length2 == 0 else max(0, min(1, ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / length2))
            return (x - ax - t * (bx - ax)) ** 2 + (y - ay - t * (by - ay)) ** 2 <= (width / 2) ** 2
        pad = width / 2 + 1
        self.fill(inside, colour, (min(ax, bx) - pad, min(ay, by) - pad, max(ax, bx) + pad, max(ay, by) + pad))

    def vertical_gradient(self, x0, y0, x1, y1, top, bottom):
        for y in range(int(y0), int(y1)):
            t = (y - y0) / max(1, (y1 - y0 - 1))
            colour = tuple(round(top[i] + (bottom[i] - top[i]) * t) for i in range(3))
            self.rect(x0, y, x1, y + 1, colour)

    def png(self):
        raw = b"".join(b"\x00" + bytes(v for p in self.pixels[y * self.width:(y + 1) * self.width] for v in p)
                       for y in range(self.height))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                + chunk(b"IEND", b""))

    def bmp(self):
        """24-bit BMP, bottom-up rows, alpha dropped over white."""
        row_size = (self.width * 3 + 3) & ~3
        rows = []
        for y in range(self.height - 1, -1, -1):
            row = bytearray()
            for p in self.pixels[y * self.width:(y + 1) * self.width]:
                a = p[3] / 255
                r, g, b = (round(p[i] * a + 255 * (1 - a)) for i in range(3))
                row += bytes((b, g, r))
            rows.append(bytes(row) + b"\x00" * (row_size - len(row)))
        data = b"".join(rows)
        header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        return header + info + data


def hex_colour(text):
    text = text.strip().lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))

# --- skins --------------------------------------------------------------------------

SKIN_KEYS = ["Content", "Face", "Content2", "Text", "Highlight", "Border"]

# The plain look (no skin package) in Windows' own colours. Its thumbnail names no skin after
# the "-": picking it goes back to the plain look, and it is the one marked until a skin is picked.
PLAIN_LOOK_LOGO = "默认-.png"
PLAIN_LOOK = {"Content": (255, 255, 255), "Face": (240, 240, 240), "Content2": (255, 255, 255),
              "Text": (0, 0, 0), "Highlight": (0, 120, 215), "Border": (160, 160, 160)}


def skin_package(name, colours):
    lines = ["; Tidewren skin package", "[%s]" % name]
    lines += ["%s=#%02X%02X%02X" % ((key,) + colours[key]) for key in SKIN_KEYS]
    return ("\r\n".join(lines) + "\r\n").encode("ascii")


def skin_thumbnail(c):
    """114 x 58: a small window in the skin's colours; the lower left stays calm for the caption."""
    w, h = 114, 58
    img = Canvas(w, h, c["Content"] + (255,))
    img.vertical_gradient(0, 0, w, 12, mix(c["Face"], (255, 255, 255), 0.35), c["Face"])
    for i, x in enumerate((7, 13, 19)):
        img.circle(x, 6, 2.2, mix(c["Highlight"], c["Face"], i * 0.3))
    # tab strip and the active tab
    img.rect(0, 12, w, 19, mix(c["Face"], c["Content"], 0.5))
    img.round_rect(6, 13, 34, 21, 2, c["Content2"])
    img.round_rect(36, 14, 60, 21, 2, mix(c["Face"], c["Content"], 0.2))
    # the side area on the right, parted by a splitter
    img.rect(78, 19, 79, h, c["Border"])
    img.rect(79, 19, w, h, c["Content2"])
    for y in range(24, 52, 7):
        img.round_rect(83, y, 109, y + 4, 1.5, mix(c["Face"], c["Content2"], 0.3))
    # rows of the file list, one selected
    for i, y in enumerate(range(24, 32, 4)):
        colour = c["Highlight"] if i == 1 else mix(c["Text"], c["Content"], 0.75)
        img.round_rect(6, y, 70 - i * 12, y + 2, 1, colour)
    # a calm plate where the picker writes the skin's name, light even on a dark skin
    img.round_rect(5, 30, 72, 50, 3, (255, 255, 255, 215))
    img.rect(0, 0, w, 1, c["Border"])
    img.rect(0, h - 1, w, h, c["Border"])
    img.rect(0, 0, 1, h, c["Border"])
    img.rect(w - 1, 0, w, h, c["Border"])
    return img

# --- frame pictures -----------------------------------------------------------------

def wide_frame():
    """180 x 135: a page frame with a soft shadow; everything inside it is pure white."""
    w, h = 180, 135
    img = Canvas(w, h, (255, 255, 255, 255))
    for i, shade in enumerate((150, 175, 200, 225)):
        img.rect(w - 4 + i, 4 + i, w - 3 + i, h, (shade,) * 3)       # shadow, right
        img.rect(4 + i, h - 4 + i, w, h - 3 + i, (shade,) * 3)       # shadow, bottom
    border = (128, 134, 145)
    img.rect(0, 0, w - 4, 1, border)
    img.rect(0, h - 5, w - 4, h - 4, border)
    img.rect(0, 0, 1, h - 4, border)
    img.rect(w - 5, 0, w - 4, h - 4, border)
    inner = (214, 219, 226)
    img.rect(1, 1, w - 5, 2, inner)
    img.rect(1, h - 6, w - 5, h - 5, inner)
    img.rect(1, 1, 2, h - 5, inner)
    img.rect(w - 6, 1, w - 5, h - 5, inner)
    return img


def base_page():
    """180 x 135: the neutral page that stands for a picture not yet drawn."""
    img = Canvas(180, 135, (255, 255, 255, 255))
    img.round_rect(62, 34, 118, 100, 5, (226, 232, 240))
    img.polygon([(70, 90), (84, 70), (94, 82), (101, 74), (111, 90)], (178, 190, 206))
    img.circle(102, 50, 5, (200, 209, 222))
    return img

# --- icons --------------------------------------------------------------------------

def icon_folder(i):
    i.round_rect(4, 10, 22, 18, 3, (222, 160, 38))
    i.round_rect(4, 14, 44, 40, 4, (240, 182, 52))
    i.round_rect(4, 19, 44, 40, 4, (250, 204, 84))


def icon_document(i):
    i.polygon([(10, 4), (30, 4), (38, 12), (38, 44), (10, 44)], (250, 250, 252))
    i.polygon([(30, 4), (38, 12), (30, 12)], (196, 205, 218))
    for y in (18, 24, 30, 36):
        i.line(15, y, 33 if y != 36 else 26, y, 2.2, (120, 140, 170))
    i.fill(lambda x, y: (abs(x - 10) < 0.8 or abs(x - 38) < 0.8) and 4 <= y <= 44 or
           (abs(y - 44) < 0.8 and 10 <= x <= 38), (150, 160, 175))


def icon_picture(i):
    i.round_rect(4, 8, 44, 40, 4, (76, 150, 220))
    i.circle(33, 17, 4, (255, 226, 110))
    i.polygon([(6, 38), (18, 22), (28, 34), (33, 28), (42, 38)], (68, 168, 98))


def icon_music(i):
    i.circle(15, 36, 6, (150, 80, 200))
    i.circle(35, 32, 6, (150, 80, 200))
    i.line(20, 36, 20, 10, 3, (150, 80, 200))
    i.line(40, 32, 40, 6, 3, (150, 80, 200))
    i.polygon([(18.5, 8), (41.5, 4), (41.5, 11), (18.5, 15)], (150, 80, 200))


def icon_video(i):
    i.round_rect(4, 10, 44, 38, 3, (45, 50, 62))
    for x in range(7, 42, 7):
        i.rect(x, 12, x + 3, 15, (220, 225, 232))
        i.rect(x, 33, x + 3, 36, (220, 225, 232))
    i.polygon([(20, 18), (31, 24), (20, 30)], (240, 90, 80))


def icon_settings(i):
    cx, cy = 24, 24
    teeth = []
    for k in range(16):
        angle = k * math.pi / 8
        radius = 19 if k % 2 == 0 else 14
        for d in (-0.13, 0.13):
            teeth.append((cx + radius * math.cos(angle + d), cy + radius * math.sin(angle + d)))
    i.polygon(teeth, (110, 120, 135))
    i.circle(cx, cy, 13, (110, 120, 135))
    i.circle(cx, cy, 6, (235, 238, 242))


def icon_globe(i):
    i.circle(24, 24, 19, (60, 140, 215))
    i.fill(lambda x, y: ((x - 24) / 8) ** 2 + ((y - 24) / 19) ** 2 <= 1 <= ((x - 24) / 6) ** 2 + ((y - 24) / 17.5) ** 2,
           (200, 228, 250), (4, 4, 45, 45))
    for y in (17, 24, 31):
        half = math.sqrt(max(0, 19 ** 2 - (y - 24) ** 2)) - 1
        i.line(24 - half, y, 24 + half, y, 1.6, (200, 228, 250))


def icon_star(i):
    points = []
    for k in range(10):
        radius = 20 if k % 2 == 0 else 8.5
        angle = -math.pi / 2 + k * math.pi / 5
        points.append((24 + radius * math.cos(angle), 26 + radius * math.sin(angle)))
    i.polygon(points, (246, 190, 40))


def icon_heart(i):
    def inside(x, y):
        u, v = (x - 24) / 18, (26 - y) / 18
        return (u * u + v * v - 0.5) ** 3 - u * u * v ** 3 * 0.9 <= 0
    i.fill(inside, (226, 68, 92), (2, 4, 46, 46))


def icon_terminal(i):
    i.round_rect(4, 7, 44, 41, 4, (36, 40, 48))
    i.rect(4, 7, 44, 13, (70, 76, 88))
    i.line(11, 20, 18, 26, 3, (120, 220, 130))
    i.line(18, 26, 11, 32, 3, (120, 220, 130))
    i.line(22, 33, 33, 33, 3, (200, 205, 212))


def icon_mail(i):
    i.round_rect(4, 11, 44, 37, 3, (236, 240, 246))
    i.polygon([(5, 12), (24, 27), (43, 12), (43, 15), (24, 30), (5, 15)], (70, 120, 200))
    i.fill(lambda x, y: (4 <= x <= 44 and 11 <= y <= 37) and not (5.2 <= x <= 42.8 and 12.2 <= y <= 35.8),
           (120, 135, 160), (4, 11, 45, 38))


def icon_home(i):
    i.polygon([(4, 24), (24, 6), (44, 24), (40, 24), (24, 10), (8, 24)], (190, 70, 60))
    i.polygon([(10, 22), (24, 10), (38, 22), (38, 42), (10, 42)], (245, 236, 220))
    i.rect(20, 29, 28, 42, (140, 90, 60))
    i.rect(31, 8, 36, 18, (190, 70, 60))


def icon_download(i):
    i.circle(24, 24, 20, (52, 168, 120))
    i.line(24, 12, 24, 31, 4.5, (255, 255, 255))
    i.polygon([(14, 25), (24, 36), (34, 25)], (255, 255, 255))


def icon_cloud(i):
    colour = (120, 170, 230)
    i.circle(17, 28, 9, colour)
    i.circle(27, 21, 12, colour)
    i.circle(36, 29, 8, colour)
    i.round_rect(9, 27, 43, 37, 5, colour)


ICONS = {
    "folder": icon_folder, "document": icon_document, "picture": icon_picture, "music": icon_music,
    "video": icon_video, "settings": icon_settings, "globe": icon_globe, "star": icon_star,
    "heart": icon_heart, "terminal": icon_terminal, "mail": icon_mail, "home": icon_home,
    "download": icon_download, "cloud": icon_cloud,
}

# --- output -------------------------------------------------------------------------

def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True, help="installation folder to draw into")
    parser.add_argument("--skins", default=os.path.join(os.path.dirname(__file__), "skins.ini"))
    args = parser.parse_args()

    skins = configparser.ConfigParser(comment_prefixes=(";",))
    skins.optionxform = str
    with open(args.skins, encoding="utf-8") as f:
        skins.read_file(f)
    for name in skins.sections():
        colours = {key: hex_colour(skins[name][key]) for key in SKIN_KEYS}
        write(os.path.join(args.out, "Skin", name, "skin.dat"), skin_package(name, colours))
        logo = "%s-%s.png" % (skins[name]["Display"], name)
        write(os.path.join(args.out, "skinlogo", logo), skin_thumbnail(colours).png())
    write(os.path.join(args.out, "skinlogo", PLAIN_LOOK_LOGO), skin_thumbnail(PLAIN_LOOK).png())

    write(os.path.join(args.out, "Skin", "filew3.bmp"), wide_frame().bmp())
    write(os.path.join(args.out, "Skin", "XBlue", "file.bmp"), base_page().bmp())
    for name, draw in ICONS.items():
        icon = Canvas(48, 48)
        draw(icon)
        write(os.path.join(args.out, "icons", name + ".png"), icon.png())


if __name__ == "__main__":
    main()
