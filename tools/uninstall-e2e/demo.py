#!/usr/bin/env python3
"""The uninstaller's main job on the bundled sample: a fresh Wine prefix, the sample
product laid out in it as its installer leaves it, the real Uninstall.exe run on
it, and what was there before and what is left after.

  demo.py --top TOP --bin DIST --prefix PREFIX [--product KEY] [--interactive SHOTS]

Silent by default; --interactive runs it on a virtual display of its own, driven
with keys, and saves screenshots of its windows into SHOTS.
"""
import argparse
import glob
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import VirtualDisplay  # noqa: E402
from sample import SampleInstall  # noqa: E402
from winebox import WineBox, wait_until  # noqa: E402


def components(sample, product):
    """(section, name, retained) of the product's record, in record order."""
    path = sample.box.unix_path(product.record)
    if not os.path.exists(path):
        return []
    found = []
    lines = open(path, 'rb').read().decode('latin-1').replace('\r', '').split('\n')
    for i, line in enumerate(lines):
        if line.startswith('[') and line.endswith(']'):
            section = line[1:-1]
            key, _, flags = section.rpartition('>')
            name = next((l.split('=', 1)[1] for l in lines[i + 1:] if l.startswith(key + '=')), key)
            digits = ''.join(c for c in flags[1:] if c.isdigit())
            found.append((section, name.split('>')[-1], bool(int(digits or 0) & 2)))
    return found


def log_files(box):
    return glob.glob(os.path.join(box.prefix, 'drive_c', 'users', '*', 'Temp', 'Uninstall*.log'))


def print_state(title, sample, product, sections_before):
    print(f'-- {title}')
    present = {s for s, _, _ in components(sample, product)}
    for section, name, retained in sections_before:
        state = 'in the record' if section in present else 'removed from the record'
        if retained and section in present:
            state = 'kept (retained component)'
        print(f'   component {name!r} [{section}]: {state}')
    for line in sample.registry():
        print('   registry  ' + line)
    ini = sample.ini_text()
    print('   INI       C:\\ProgramData\\Brelmont\\takeoff.ini: ' +
          ('missing' if ini is None else ' | '.join(l for l in ini.replace('\r', '').split('\n') if l)))
    for path in sample.files():
        if 'Takeoff 2026' in path or path.endswith('\\Shared\\') or '\\Shared\\' in path or path.endswith('.lnk'):
            print('   file      ' + path)


def run_silent(box, product):
    code, _ = box.run(product.uninstaller, '/SILENT', timeout=300)
    return code


def run_interactive(box, display, product, title, shots):
    """Enter in the main window, Enter on the confirmation, Esc on the completion
    window; a screenshot of each window on the way. The program's exit code."""
    from uninstaller_session import COMPLETE_SIZE, PROGRESS_SIZE, UninstallerRun
    run = UninstallerRun(box, display, product)
    main = run.window(title, 60)
    if main is None:
        print('   the main window did not appear')
        run.kill()
        return None
    display.screenshot(os.path.join(shots, '1-main.png'), main)
    boxes = run.checkboxes(main)
    if len(boxes) > 4:
        display.click(main, *boxes[4])  # a grandchild: its parent and grandparent half-checked
        display.screenshot(os.path.join(shots, '2-main-three-states.png'), main)
        display.click(main, *boxes[4])
    display.key(main, 'Return')
    confirm = run.new_box()
    if confirm:
        display.screenshot(os.path.join(shots, '3-confirm.png'), confirm)
        run.answer(confirm, 'Return')
    progress = run.window_sized(title, PROGRESS_SIZE, 20)
    if progress:
        display.screenshot(os.path.join(shots, '4-progress.png'), progress)
    complete = run.window_sized(title, COMPLETE_SIZE, 300)
    if complete:
        display.screenshot(os.path.join(shots, '5-complete.png'), complete)
        display.key(complete, 'Escape')
    return run.exit_code(120)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--top', required=True)
    parser.add_argument('--bin', required=True)
    parser.add_argument('--prefix', required=True)
    parser.add_argument('--product', default='BrelmontTakeoff2026')
    parser.add_argument('--interactive', metavar='SHOTS')
    args = parser.parse_args()

    shutil.rmtree(args.prefix, ignore_errors=True)
    shutil.rmtree(args.prefix + '.logs', ignore_errors=True)
    # Even a silent run creates (hidden) windows: Wine needs a display for them.
    display = VirtualDisplay(args.prefix + '.logs')
    try:
        return demo(args, display)
    finally:
        display.close()


def demo(args, display):
    box = WineBox(args.top, args.prefix, display=display.name)
    print(f'== A fresh Wine prefix: {args.prefix} (display {display.name} of an Xvfb of its own)')
    box.init()
    sample = SampleInstall(box, os.path.join(args.top, 'samples', 'uninstaller'), args.bin)
    sample.lay_down()
    product = sample.products[args.product]
    sections = components(sample, product)
    print(f'== {product.key}: laid out as its installer leaves it; Uninstall.exe copied to {product.uninstaller}')
    print_state('before', sample, product, sections)

    logs_before = {path: os.path.getsize(path) for path in log_files(box)}
    if args.interactive:
        os.makedirs(args.interactive, exist_ok=True)
        display_name = dict(BrelmontTakeoff2026='Brelmont Takeoff 2026', BrelmontCost2026='Brelmont Cost 2026',
                            BrelmontSteel2026='Brelmont Steel 2026')[product.key]
        print(f'== {product.uninstaller} on a virtual display: Enter in the main window, Enter on the '
              f'confirmation, Esc on the completion window')
        code = run_interactive(box, display, product, display_name, args.interactive)
        print(f'   exit code {code}; screenshots in {args.interactive}:')
        for shot in sorted(os.listdir(args.interactive)):
            print('     ' + shot)
        # The batch removes the program once the process has ended.
        wait_until(lambda: not sample.exists(product.uninstaller), 60)
    else:
        print(f'== {product.uninstaller} /SILENT')
        code = run_silent(box, product)
        print(f'   exit code {code}')
    print_state('after', sample, product, sections)
    for name in ('Install.pic', 'OvInstallRes.zip', product.key + '.exe'):
        print(f'   beside the program: {name}: ' + ('present' if sample.exists(product.folder + name) else 'gone'))

    print('== Diagnostic log of this run')
    for path in sorted(log_files(box)):
        data = open(path, 'rb').read()[logs_before.get(path, 0):]
        for line in data.decode('gbk', 'replace').replace('\r', '').split('\n'):
            if line:
                print('   ' + line)
    box.stop()
    return 0 if code == 0 else 1


if __name__ == '__main__':
    sys.exit(main())
