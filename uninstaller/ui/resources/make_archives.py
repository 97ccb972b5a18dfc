#!/usr/bin/env python3
"""Builds the uninstaller's resource archives: for each language file in languages/,
the four skin documents of skins/ with the language's texts filled in, and the
pictures drawn here with ImageMagick. Buttons are plain pictures: their captions are
texts of the language file that the skins draw over them, so that the eye and a
screen reader get the caption from the same string.

usage: make_archives.py OUTPUT_FOLDER
"""
import json
import os
import subprocess
import sys
import tempfile
import zipfile
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
BLUE = '#2B6CB0'
# No time stamps in the pictures, so that a build gives the same archive every time.
PNG_OPTIONS = ['-define', 'png:exclude-chunks=date,time', '-strip']


def convert(out, *args):
    subprocess.run(['convert', *args, *PNG_OPTIONS, 'PNG32:' + out], check=True)


# Every picture comes drawn for 96 DPI ("x.png") and for 1.5 and 2 times that
# ("x@150.png", "x@200.png"), which the toolkit picks for a window of higher DPI so
# that nothing is blown up. Sizes round as the toolkit's scaling does (half up).
SCALES = (100, 150, 200)


class Pen:
    """Coordinates and sizes of a picture drawn at a scale (percent of 96 DPI)."""

    def __init__(self, percent):
        self.k = percent / 100.0

    def px(self, value):
        """A size in whole pixels."""
        return int(value * self.k + 0.5)

    def at(self, *values):
        """Coordinates, joined by commas."""
        return ','.join(f'{v * self.k:g}' for v in values)

    def line(self, width=1):
        """A stroke width that stays on whole pixels."""
        return str(max(1, int(width * self.k + 0.5)))


def named(name, percent):
    stem, extension = os.path.splitext(name)
    return name if percent == 100 else f'{stem}@{percent}{extension}'


def button(out, pen, width, height, fill, border=None):
    w, h = pen.px(width), pen.px(height)
    draw = ['-size', f'{w}x{h}', 'xc:none', '-fill', fill]
    if border:
        draw += ['-stroke', border, '-strokewidth', pen.line()]
    radius = f'{4 * pen.k:g}'
    draw += ['-draw', f'roundrectangle 0,0,{w - 1},{h - 1},{radius},{radius}']
    convert(out, *draw)


def caption_button(out, pen, fill, glyph):
    size = pen.px(36)
    args = ['-size', f'{size}x{size}', f'xc:{fill}', '-stroke', 'white', '-strokewidth', pen.line(2)]
    if glyph == 'close':
        args += ['-draw', 'line ' + pen.at(13, 13) + ' ' + pen.at(23, 23),
                 '-draw', 'line ' + pen.at(23, 13) + ' ' + pen.at(13, 23)]
    else:
        args += ['-draw', 'line ' + pen.at(12, 19) + ' ' + pen.at(24, 19)]
    convert(out, *args)


def icon(out, pen, kind):
    size = pen.px(48)
    args = ['-size', f'{size}x{size}', 'xc:none']
    bold = '/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf'
    if kind == 'warning':
        args += ['-fill', '#F2A900', '-draw', 'polygon ' + ' '.join(pen.at(*p) for p in ((24, 3), (46, 44), (2, 44))),
                 '-font', bold, '-pointsize', f'{26 * pen.k:g}', '-fill', '#3A2A00', '-gravity', 'center',
                 '-annotate', f'+0+{pen.px(5)}', '!']
    else:
        fill, glyph = {'info': ('#2F80ED', 'i'), 'question': ('#27AE60', '?'),
                       'critical': ('#D93025', None)}[kind]
        args += ['-fill', fill, '-draw', 'circle ' + pen.at(24, 24) + ' ' + pen.at(24, 2)]
        if glyph:
            args += ['-font', bold, '-pointsize', f'{28 * pen.k:g}', '-fill', 'white', '-gravity', 'center',
                     '-annotate', '+0+0', glyph]
        else:
            args += ['-stroke', 'white', '-strokewidth', pen.line(5),
                     '-draw', 'line ' + pen.at(15, 15) + ' ' + pen.at(33, 33),
                     '-draw', 'line ' + pen.at(33, 15) + ' ' + pen.at(15, 33)]
    convert(out, *args)


def check_box(out, pen, state):
    size = pen.px(15)
    args = ['-size', f'{size}x{size}', 'xc:none', '-fill', 'white' if state != 'checked' else BLUE,
            '-stroke', '#5A7FAE', '-strokewidth', pen.line(), '-draw', f'rectangle 0,0,{size - 1},{size - 1}',
            '-stroke', 'none']
    if state == 'checked':
        args += ['-stroke', 'white', '-strokewidth', pen.line(2), '-fill', 'none',
                 '-draw', 'polyline ' + ' '.join(pen.at(*p) for p in ((3, 7), (6, 10), (11, 4)))]
    elif state == 'half':
        args += ['-fill', BLUE, '-draw', 'rectangle ' + pen.at(4, 4) + ' ' + pen.at(10, 10)]
    convert(out, *args)


def expander(out, pen, expanded):
    """Two 16x16 halves: normal (grey), hot (blue)."""
    half = pen.px(16)
    args = ['-size', f'{2 * half}x{half}', 'xc:none']
    for offset, color in ((0, '#707070'), (16, BLUE)):
        corners = ((4, 6), (12, 6), (8, 11)) if expanded else ((6, 4), (11, 8), (6, 12))
        points = ' '.join(pen.at(offset + x, y) for x, y in corners)
        args += ['-fill', color, '-draw', f'polygon {points}']
    convert(out, *args)


def slide(out, pen, top, bottom, label):
    convert(out, '-size', f'{pen.px(540)}x{pen.px(230)}', f'gradient:{top}-{bottom}',
            '-fill', '#FFFFFF40', '-draw', 'circle ' + pen.at(430, 60) + ' ' + pen.at(430, 150),
            '-fill', '#FFFFFF30', '-draw', 'circle ' + pen.at(90, 200) + ' ' + pen.at(90, 260),
            '-font', '/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf', '-pointsize', f'{30 * pen.k:g}',
            '-fill', 'white', '-gravity', 'southwest', '-annotate', f'+{pen.px(28)}+{pen.px(24)}', label)


def draw_pictures(folder):
    for percent in SCALES:
        pen = Pen(percent)
        p = lambda name: os.path.join(folder, named(name, percent))
        for kind in ('info', 'warning', 'critical', 'question'):
            icon(p(f'msg_{kind}.png'), pen, kind)
        shades = {'normal': BLUE, 'hover': '#3D82CC', 'click': '#1F5590'}
        for key in ('Ok', 'Uninstall', 'Access'):
            for state, fill in shades.items():
                width = 120 if key == 'Access' else 96 if key == 'Uninstall' else 88
                button(p(f'{key}_{state}.png'), pen, width, 30, fill)
        for state, fill in {'normal': '#F4F6F9', 'hover': '#E6ECF4', 'click': '#D5DEEA'}.items():
            button(p(f'Cancel_{state}.png'), pen, 96, 30, fill, '#A9B8CC')
        for state, fill in {'normal': BLUE, 'hover': '#E81123', 'click': '#B50D1B'}.items():
            caption_button(p(f'close_{state}.png'), pen, fill, 'close')
        for state, fill in {'normal': BLUE, 'hover': '#3D82CC', 'click': '#1F5590'}.items():
            caption_button(p(f'min_{state}.png'), pen, fill, 'min')
        check_box(p('blue_checked.png'), pen, 'checked')
        check_box(p('blue_unchecked.png'), pen, 'unchecked')
        check_box(p('blue_halfChecked.png'), pen, 'half')
        expander(p('treeview_a.png'), pen, True)
        expander(p('treeview_b.png'), pen, False)
        slide(p('process_back.png'), pen, '#2B6CB0', '#173B63', 'Uninstall')
        # Slide-show pictures the bundled sample products name.
        for name, (top, bottom) in {'cost1.png': ('#2B6CB0', '#173B63'), 'cost2.png': ('#27AE60', '#145A32'),
                                    'cost3.png': ('#8E44AD', '#4A235A'), 'steel1.png': ('#566573', '#212F3C'),
                                    'takeoff1.png': ('#D35400', '#6E2C00'), 'takeoff2.png': ('#16A085', '#0B5345'),
                                    'takeoff3.png': ('#2E4053', '#17202A')}.items():
            slide(p(name), pen, top, bottom, os.path.splitext(name)[0])


def fill_skin(text, language):
    for key, value in language['texts'].items():
        text = text.replace('{{' + key + '}}', escape(value, {'"': '&quot;'}))
    text = text.replace('{{font}}', escape(language['font'], {'"': '&quot;'}))
    if '{{' in text:
        raise SystemExit('a skin names a text the language does not define: ' + text[text.index('{{'):][:40])
    return text


def build(language_file, pictures, output):
    with open(language_file, encoding='utf-8') as f:
        language = json.load(f)
    target = os.path.join(output, language['archive'])
    partial = target + '.part'
    with zipfile.ZipFile(partial, 'w', zipfile.ZIP_DEFLATED) as archive:
        stamp = (2026, 1, 1, 0, 0, 0)
        skins = os.path.join(HERE, 'skins')
        for name in sorted(os.listdir(skins)):
            with open(os.path.join(skins, name), encoding='utf-8') as f:
                archive.writestr(zipfile.ZipInfo(name, stamp), fill_skin(f.read(), language).encode('utf-8'),
                                 zipfile.ZIP_DEFLATED)
        for name in sorted(os.listdir(pictures)):
            with open(os.path.join(pictures, name), 'rb') as f:
                archive.writestr(zipfile.ZipInfo(name, stamp), f.read(), zipfile.ZIP_DEFLATED)
    os.replace(partial, target)


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    output = sys.argv[1]
    os.makedirs(output, exist_ok=True)
    folder = os.path.join(HERE, 'languages')
    # The pictures carry no text: one drawing serves every language.
    with tempfile.TemporaryDirectory() as pictures:
        draw_pictures(pictures)
        for name in sorted(os.listdir(folder)):
            if name.endswith('.json'):
                build(os.path.join(folder, name), pictures, output)


if __name__ == '__main__':
    main()
