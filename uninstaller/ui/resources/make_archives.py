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


def button(out, width, height, fill, border=None):
    draw = ['-size', f'{width}x{height}', 'xc:none', '-fill', fill]
    if border:
        draw += ['-stroke', border]
    draw += ['-draw', f'roundrectangle 0,0,{width - 1},{height - 1},4,4']
    convert(out, *draw)


def caption_button(out, fill, glyph):
    args = ['-size', '36x36', f'xc:{fill}', '-stroke', 'white', '-strokewidth', '2']
    if glyph == 'close':
        args += ['-draw', 'line 13,13 23,23', '-draw', 'line 23,13 13,23']
    else:
        args += ['-draw', 'line 12,19 24,19']
    convert(out, *args)


def icon(out, kind):
    args = ['-size', '48x48', 'xc:none']
    bold = '/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf'
    if kind == 'warning':
        args += ['-fill', '#F2A900', '-draw', 'polygon 24,3 46,44 2,44',
                 '-font', bold, '-pointsize', '26', '-fill', '#3A2A00', '-gravity', 'center',
                 '-annotate', '+0+5', '!']
    else:
        fill, glyph = {'info': ('#2F80ED', 'i'), 'question': ('#27AE60', '?'),
                       'critical': ('#D93025', None)}[kind]
        args += ['-fill', fill, '-draw', 'circle 24,24 24,2']
        if glyph:
            args += ['-font', bold, '-pointsize', '28', '-fill', 'white', '-gravity', 'center',
                     '-annotate', '+0+0', glyph]
        else:
            args += ['-stroke', 'white', '-strokewidth', '5', '-draw', 'line 15,15 33,33',
                     '-draw', 'line 33,15 15,33']
    convert(out, *args)


def check_box(out, state):
    args = ['-size', '15x15', 'xc:none', '-fill', 'white' if state != 'checked' else BLUE,
            '-stroke', '#5A7FAE', '-draw', 'rectangle 0,0,14,14', '-stroke', 'none']
    if state == 'checked':
        args += ['-stroke', 'white', '-strokewidth', '2', '-fill', 'none',
                 '-draw', 'polyline 3,7 6,10 11,4']
    elif state == 'half':
        args += ['-fill', BLUE, '-draw', 'rectangle 4,4 10,10']
    convert(out, *args)


def expander(out, expanded):
    """Two 16x16 halves: normal (grey), hot (blue)."""
    args = ['-size', '32x16', 'xc:none']
    for offset, color in ((0, '#707070'), (16, BLUE)):
        if expanded:
            points = f'{offset + 4},6 {offset + 12},6 {offset + 8},11'
        else:
            points = f'{offset + 6},4 {offset + 11},8 {offset + 6},12'
        args += ['-fill', color, '-draw', f'polygon {points}']
    convert(out, *args)


def slide(out, top, bottom, label):
    convert(out, '-size', '540x230', f'gradient:{top}-{bottom}',
            '-fill', '#FFFFFF40', '-draw', 'circle 430,60 430,150',
            '-fill', '#FFFFFF30', '-draw', 'circle 90,200 90,260',
            '-font', '/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf', '-pointsize', '30',
            '-fill', 'white', '-gravity', 'southwest', '-annotate', '+28+24', label)


def draw_pictures(folder):
    p = lambda name: os.path.join(folder, name)
    for kind in ('info', 'warning', 'critical', 'question'):
        icon(p(f'msg_{kind}.png'), kind)
    shades = {'normal': BLUE, 'hover': '#3D82CC', 'click': '#1F5590'}
    for key in ('Ok', 'Uninstall', 'Access'):
        for state, fill in shades.items():
            button(p(f'{key}_{state}.png'), 120 if key == 'Access' else 96 if key == 'Uninstall' else 88, 30, fill)
    for state, fill in {'normal': '#F4F6F9', 'hover': '#E6ECF4', 'click': '#D5DEEA'}.items():
        button(p(f'Cancel_{state}.png'), 96, 30, fill, '#A9B8CC')
    for state, fill in {'normal': BLUE, 'hover': '#E81123', 'click': '#B50D1B'}.items():
        caption_button(p(f'close_{state}.png'), fill, 'close')
    for state, fill in {'normal': BLUE, 'hover': '#3D82CC', 'click': '#1F5590'}.items():
        caption_button(p(f'min_{state}.png'), fill, 'min')
    check_box(p('blue_checked.png'), 'checked')
    check_box(p('blue_unchecked.png'), 'unchecked')
    check_box(p('blue_halfChecked.png'), 'half')
    expander(p('treeview_a.png'), True)
    expander(p('treeview_b.png'), False)
    slide(p('process_back.png'), '#2B6CB0', '#173B63', 'Uninstall')
    # Slide-show pictures the bundled sample products name.
    for name, (top, bottom) in {'cost1.png': ('#2B6CB0', '#173B63'), 'cost2.png': ('#27AE60', '#145A32'),
                                'cost3.png': ('#8E44AD', '#4A235A'), 'steel1.png': ('#566573', '#212F3C'),
                                'takeoff1.png': ('#D35400', '#6E2C00'), 'takeoff2.png': ('#16A085', '#0B5345'),
                                'takeoff3.png': ('#2E4053', '#17202A')}.items():
        slide(p(name), top, bottom, os.path.splitext(name)[0])


def fill_skin(text, language):
    for key, value in language['texts'].items():
        text = text.replace('{{' + key + '}}', escape(value, {'"': '&quot;'}))
    text = text.replace('{{font}}', escape(language['font'], {'"': '&quot;'}))
    if '{{' in text:
        raise SystemExit('a skin names a text the language does not define: ' + text[text.index('{{'):][:40])
    return text


def build(language_file, output):
    with open(language_file, encoding='utf-8') as f:
        language = json.load(f)
    with tempfile.TemporaryDirectory() as pictures:
        draw_pictures(pictures)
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
    for name in sorted(os.listdir(folder)):
        if name.endswith('.json'):
            build(os.path.join(folder, name), output)


if __name__ == '__main__':
    main()
