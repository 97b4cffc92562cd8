#!/usr/bin/env python3
"""Draws the images the programs carry (toolbar icons of the style widget,
program icons and logos, the login background) as PNG files into
lib/records/images/, with ztimages.qrc listing them. Plain shapes and a small
bitmap font: no imaging library needed.

Usage: gen_images.py [output folder]
"""
import os
import struct
import sys
import zlib

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), '..', 'images')

FONT = {  # 5 by 7 glyphs, one string per row
    'A': [' ### ', '#   #', '#   #', '#####', '#   #', '#   #', '#   #'],
    'B': ['#### ', '#   #', '#   #', '#### ', '#   #', '#   #', '#### '],
    'C': [' ####', '#    ', '#    ', '#    ', '#    ', '#    ', ' ####'],
    'D': ['#### ', '#   #', '#   #', '#   #', '#   #', '#   #', '#### '],
    'I': ['#####', '  #  ', '  #  ', '  #  ', '  #  ', '  #  ', '#####'],
    'L': ['#    ', '#    ', '#    ', '#    ', '#    ', '#    ', '#####'],
    'M': ['#   #', '## ##', '# # #', '#   #', '#   #', '#   #', '#   #'],
    'N': ['#   #', '##  #', '# # #', '#  ##', '#   #', '#   #', '#   #'],
    'P': ['#### ', '#   #', '#   #', '#### ', '#    ', '#    ', '#    '],
    'Q': [' ### ', '#   #', '#   #', '#   #', '# # #', '#  # ', ' ## #'],
    'S': [' ####', '#    ', '#    ', ' ### ', '    #', '    #', '#### '],
    'U': ['#   #', '#   #', '#   #', '#   #', '#   #', '#   #', ' ### '],
    'V': ['#   #', '#   #', '#   #', '#   #', '#   #', ' # # ', '  #  '],
    'Z': ['#####', '    #', '   # ', '  #  ', ' #   ', '#    ', '#####'],
    '!': ['  #  ', '  #  ', '  #  ', '  #  ', '  #  ', '     ', '  #  '],
    '<': ['   # ', '  #  ', ' #   ', '#    ', ' #   ', '  #  ', '   # '],
    '>': [' #   ', '  #  ', '   # ', '    #', '   # ', '  #  ', ' #   '],
}


class Canvas:
    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.w, self.h = width, height
        self.px = [[fill for _ in range(width)] for _ in range(height)]

    def dot(self, x, y, colour):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = colour

    def rect(self, x, y, w, h, colour):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.dot(xx, yy, colour)

    def text(self, x, y, letters, colour, scale=1, slant=False):
        for i, letter in enumerate(letters):
            for row, line in enumerate(FONT[letter]):
                shift = (6 - row) // 3 if slant else 0
                for col, c in enumerate(line):
                    if c == '#':
                        self.rect(x + (i * 6 + col + shift) * scale, y + row * scale, scale, scale, colour)

    def rounded(self, colour, radius):
        for y in range(self.h):
            for x in range(self.w):
                cx = min(max(x, radius), self.w - 1 - radius)
                cy = min(max(y, radius), self.h - 1 - radius)
                if (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2:
                    self.px[y][x] = colour

    def save(self, path):
        raw = b''.join(b'\x00' + b''.join(struct.pack('4B', *p) for p in row) for row in self.px)

        def chunk(kind, data):
            body = kind + data
            return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)

        with open(path, 'wb') as f:
            f.write(b'\x89PNG\r\n\x1a\n')
            f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', self.w, self.h, 8, 6, 0, 0, 0)))
            f.write(chunk(b'IDAT', zlib.compress(raw, 9)))
            f.write(chunk(b'IEND', b''))


BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
BLUE = (0x68, 0x7F, 0xA4, 255)
RED = (0xCC, 0, 0, 255)


def lines(aligns):
    c = Canvas(16, 16)
    for i, (left, width) in enumerate(aligns):
        c.rect(left, 2 + i * 3, width, 2, BLACK)
    return c


def toolbar_icons():
    icons = {
        'textbold': lambda c: [c.text(5, 4, 'B', BLACK), c.text(6, 4, 'B', BLACK)],
        'textitalic': lambda c: c.text(4, 4, 'I', BLACK, slant=True),
        'textunder': lambda c: [c.text(5, 3, 'U', BLACK), c.rect(4, 12, 8, 1, BLACK)],
        'textcolor': lambda c: [c.text(5, 2, 'A', BLACK), c.rect(3, 11, 10, 3, RED)],
        'textwarning': lambda c: [c.rect(3, 2, 10, 12, (0xFF, 0xCC, 0, 255)), c.text(5, 4, '!', BLACK)],
        'html': lambda c: [c.text(0, 4, '<', BLUE), c.text(9, 4, '>', BLUE)],
    }
    result = {}
    for name, draw in icons.items():
        c = Canvas(16, 16)
        draw(c)
        result[name] = c
    result['textleft'] = lines([(1, 14), (1, 9), (1, 12), (1, 7)])
    result['textcenter'] = lines([(1, 14), (4, 8), (2, 12), (5, 6)])
    result['textright'] = lines([(1, 14), (6, 9), (3, 12), (8, 7)])
    result['textjustify'] = lines([(1, 14), (1, 14), (1, 14), (1, 9)])
    for name, top in (('texttop', 2), ('textmiddle', 6), ('textbottom', 10)):
        c = Canvas(16, 16)
        c.rect(1, 1, 14, 1, BLACK)
        c.rect(1, 14, 14, 1, BLACK)
        c.rect(4, top + 1, 8, 2, BLUE)
        c.rect(4, top + 4, 8, 2, BLUE)
        result[name] = c
    for name, arrow_x, step in (('indent_right', 1, 1), ('indent_left', 4, -1)):
        c = lines([(1, 14), (6, 9), (6, 9), (1, 14)])
        for i in range(3):
            c.rect(arrow_x + (i if step > 0 else -i), 5 + i, 1, 5 - 2 * i, BLUE)
        result[name] = c
    return result


def program_icon(letters, colour):
    c = Canvas(64, 64)
    c.rounded(colour, 10)
    c.text(8, 18, letters, WHITE, 4)
    return c


def banner(letters, colour, width=240, height=64):
    c = Canvas(width, height, colour)
    c.text(12, 11, letters, WHITE, 6)
    return c


def square_icon(draw, size=24):
    c = Canvas(size, size)
    draw(c)
    return c


def main():
    os.makedirs(os.path.join(OUT, 'win'), exist_ok=True)
    os.makedirs(os.path.join(OUT, 'mac'), exist_ok=True)
    files = []
    for name, canvas in toolbar_icons().items():
        for folder in ('win', 'mac'):
            canvas.save(os.path.join(OUT, folder, name + '.png'))
            files.append('%s/%s.png' % (folder, name))
    arrow = Canvas(16, 16)
    for i in range(5):
        arrow.rect(3 + i, 6 + i, 10 - 2 * i, 1, BLACK)
    arrow.save(os.path.join(OUT, 'mac', 'combo_arrow.png'))
    files.append('mac/combo_arrow.png')

    programs = {
        'ztbrowse': ('ZB', (0x33, 0x74, 0xDB, 255)),
        'ztdesign': ('ZD', (0x2E, 0x8B, 0x57, 255)),
        'ztmanage': ('ZM', (0x8B, 0x45, 0x13, 255)),
        'ztverify': ('ZV', (0x6A, 0x5A, 0xCD, 255)),
        'ztlabel': ('ZL', (0xB8, 0x86, 0x0B, 255)),
        'ztdispatch': ('ZP', (0x00, 0x80, 0x80, 255)),
        'ztsrvctl': ('ZS', (0x70, 0x70, 0x70, 255)),
    }
    root = {}
    for name, (letters, colour) in programs.items():
        root[name + '64'] = program_icon(letters, colour)
        root[name + '_logo'] = banner(letters, colour)
    graph = Canvas(64, 64)
    for i, height in enumerate((20, 36, 28, 50)):
        graph.rect(6 + i * 14, 58 - height, 10, height, BLUE)
    root['ztdispatch_graph'] = graph
    for name, colour in (('quorvane_power_on', (0x2E, 0xA0, 0x43, 255)), ('quorvane_power_off', (0x99, 0x99, 0x99, 255))):
        c = Canvas(32, 32)
        c.rounded(colour, 15)
        c.rect(14, 5, 4, 14, WHITE)
        root[name] = c
    root['nimbrel_logo'] = banner('QN', BLUE)
    background = Canvas(400, 300)
    for y in range(300):
        shade = 255 - y * 60 // 300
        background.rect(0, y, 400, 1, (shade, shade, 255, 255))
    root['login_bkgd'] = background
    root['write'] = square_icon(lambda c: [c.rect(4 + i, 18 - i, 3, 3, BLACK) for i in range(14)])
    root['search'] = square_icon(lambda c: [c.rect(3, 3, 12, 2, BLACK), c.rect(3, 13, 12, 2, BLACK),
                                            c.rect(3, 3, 2, 12, BLACK), c.rect(13, 3, 2, 12, BLACK),
                                            [c.rect(14 + i, 14 + i, 3, 3, BLACK) for i in range(7)]])
    root['cut'] = square_icon(lambda c: [[c.rect(5 + i, 3 + i, 2, 2, BLACK), c.rect(17 - i, 3 + i, 2, 2, BLACK)] for i in range(13)])
    root['clear'] = square_icon(lambda c: [[c.rect(4 + i, 4 + i, 2, 2, RED), c.rect(18 - i, 4 + i, 2, 2, RED)] for i in range(15)])
    root['menu'] = square_icon(lambda c: [c.rect(3, 5 + i * 6, 18, 3, BLACK) for i in range(3)])
    root['company_logo'] = banner('Q', BLUE, 120, 64)
    for name, canvas in root.items():
        canvas.save(os.path.join(OUT, name + '.png'))
        files.append(name + '.png')

    with open(os.path.join(OUT, 'ztimages.qrc'), 'w') as qrc:
        qrc.write('<!DOCTYPE RCC>\n<RCC version="1.0">\n<qresource prefix="/">\n')
        for f in sorted(files):
            qrc.write('    <file>%s</file>\n' % f)
        qrc.write('</qresource>\n</RCC>\n')
    print('%d images written to %s' % (len(files), OUT))


if __name__ == '__main__':
    main()
