#!/usr/bin/env python3
"""End-to-end tests of Uninstall.exe: the real program, started on a virtual
display of our own in a Wine prefix of our own, driven with keys and clicks
against the sample products. Results are written as GoogleTest XML.

  gui_tests.py --top TOP --bin BUILD/bin --prefix PREFIX --xml RESULT.xml
               [--shots FOLDER] [--filter SUBSTRING]
"""
import argparse
import glob
import os
import re
import shutil
import sys
import time
import traceback
from xml.sax.saxutils import quoteattr

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# The program's icon as its build draws it.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'uninstaller', 'app'))
import make_icon  # noqa: E402
import entry_kinds  # noqa: E402
from display import MapWatcher, VirtualDisplay, black_band  # noqa: E402
from sample import SampleInstall, UNINSTALL  # noqa: E402
from screen_reader import ScreenReader, describe, find  # noqa: E402
from uninstaller_session import COMPLETE_SIZE, MAIN_SIZE, PROGRESS_SIZE, UninstallerRun, scaled, scaled_size  # noqa: E402
from winebox import WineBox, wait_until  # noqa: E402

TAKEOFF = 'BrelmontTakeoff2026'
TAKEOFF_TITLE = 'Brelmont Takeoff 2026'


class Failure(Exception):
    pass


class Context:
    def __init__(self, box, display, sample, shots, bin_folder):
        self.box, self.display, self.sample, self.shots = box, display, sample, shots
        self.bin = bin_folder
        self.reader = ScreenReader(box, bin_folder)
        # The DPI the programs of the case are started at (Wine's LogPixels).
        self.dpi = 96
        self.failures = []
        self.runs = []

    def expect(self, condition, message):
        if not condition:
            self.failures.append(message)
        return condition

    def require(self, condition, message):
        if not condition:
            raise Failure(message)

    def start(self, key, *args):
        self.settle()
        run = UninstallerRun(self.box, self.display, self.sample.products[key], *args)
        self.runs.append(run)
        return run

    def shot(self, name, window=None):
        if self.shots:
            self.display.screenshot(os.path.join(self.shots, name + '.png'), window)

    def shot_box(self, name, box):
        """A message box's screenshot; the box itself must be painted all over, with
        nothing lying over it."""
        self.shot(name, box)
        try:
            band = black_band(*self.display.pixels(box))
        except Exception:
            return  # gone meanwhile: the case's own checks say more
        self.expect(band is None, f'{name}: the box is black from row {band} on, not painted or covered')

    def settle(self):
        """Once every program this case started has ended: waits until Wine has gone
        from the display, its desktop too. The X server then starts afresh, so that no
        key or click meant for one program can reach the next one started."""
        if self.runs and all(run.ended() for run in self.runs):
            if not wait_until(lambda: not self.display.top_windows(), 60):
                print('    note: Wine still had windows on the display 60 s after its programs ended', flush=True)

    def size(self, size):
        """A window size of the skins at the case's DPI."""
        return scaled_size(size, self.dpi)

    def set_dpi(self, dpi):
        self.box.set_dpi(dpi)
        self.dpi = dpi

    def finish(self):
        for run in self.runs:
            run.kill()
        self.settle()
        if self.dpi != 96:
            self.set_dpi(96)


def program_icon(size):
    """ARGB pixels of the program's icon at size x size, as make_icon.py draws it."""
    pixels = []
    for y in range(size):
        for x in range(size):
            b, g, r, a = make_icon.pixel(size, x, y)
            pixels.append(a << 24 | r << 16 | g << 8 | b)
    return pixels


def has_icon_and_title(ctx, window, title, what):
    """The taskbar's view of a top-level window: the program's icon (icon 107, not
    Wine's default one) and the title."""
    icons = ctx.display.icons(window)
    ours = [size for size, pixels in icons.items() if size[0] == size[1] and pixels == program_icon(size[0])]
    ctx.expect(ours, f'{what}: shows the program\'s icon (icons of sizes {sorted(icons)}, none of them ours)')
    shown = ctx.display.title(window)
    ctx.expect(shown == title, f'{what}: titled {title!r} (was {shown!r})')


def takeoff_files_present(ctx):
    return [p for p in ctx.sample.files() if 'Takeoff 2026' in p]


# --- cases ---------------------------------------------------------------

def case_escape_cancel_and_close_leave_everything(ctx):
    """Esc, Cancel, the close box and Alt+F4 end the program with 0 and remove nothing."""
    for how in ('Escape', 'ButtonCancel', 'ButtonClose', 'alt+F4'):
        before = ctx.sample.files()
        run = ctx.start(TAKEOFF)
        main = run.window(TAKEOFF_TITLE)
        ctx.require(main is not None, how + ': main window shown')
        x, y, width, height = ctx.display.geometry(main)
        if how in ('Escape', 'alt+F4'):
            ctx.display.key(main, how)
        elif how == 'ButtonCancel':
            ctx.display.click(main, width - 20 - 48, height - 16 - 15)
        else:
            ctx.display.click(main, width - 1 - 18, 1 + 18)
        ctx.expect(run.exit_code() == 0, how + ': exit code 0')
        ctx.expect(ctx.sample.files() == before, how + ': every file stays')
        ctx.expect(ctx.box.reg_query(UNINSTALL + TAKEOFF) is not None, how + ': the Uninstall key stays')


def case_nothing_selected_and_ok_ends_with_2(ctx):
    run = ctx.start(TAKEOFF)
    main = run.window(TAKEOFF_TITLE)
    ctx.require(main is not None, 'main window shown')
    x, y, width, height = ctx.display.geometry(main)
    # The select-all box (checked at start) unchecks every item.
    ctx.display.click(main, 20 + 7, height - 16 - 15)
    boxes = run.checkboxes(main)
    ctx.require(len(boxes) >= 5, f'tree check boxes found: {len(boxes)}')
    ctx.display.key(main, 'Return')
    box = run.new_box()
    ctx.require(box is not None, 'message 44 shown')
    ctx.shot_box('nothing-selected-44', box)
    has_icon_and_title(ctx, main, TAKEOFF_TITLE, 'main window')
    has_icon_and_title(ctx, box, TAKEOFF_TITLE, 'box of message 44')
    run.answer(box, 'Escape')
    ctx.expect(not run.ended(), 'Esc on message 44 stays in the tree')
    # The main window has the focus again once the box is gone: the next key reaches
    # it without a click on it first.
    ctx.display.key_unfocused(main, 'Return')
    box = run.new_box()
    ctx.require(box is not None, 'message 44 shown again by Enter pressed after the box')
    run.answer(box, 'Return')
    ctx.expect(not run.ended(), 'Enter on message 44 (result 6) stays in the tree too')
    ctx.display.key_unfocused(main, 'Return')
    box = run.new_box()
    ctx.require(box is not None, 'message 44 shown a third time')
    run.click_box(box, *ok_button(ctx, box))
    ctx.expect(run.exit_code() == 2, 'OK on message 44 ends with 2')
    ctx.expect(ctx.box.reg_query(UNINSTALL + TAKEOFF) is not None, 'the Uninstall key stays')


def ok_button(ctx, box):
    """The confirmation box's OK button: left of Cancel in the button row."""
    _, _, width, height = ctx.display.geometry(box)
    return width - 20 - 88 - 12 - 44, height - 16 - 15


def confirm_start(ctx, run, confirm_key='Return', shot=None, while_open=None):
    """Enter in the main window and the answer to the confirmation; the main window."""
    main = run.window(TAKEOFF_TITLE)
    ctx.require(main is not None, 'main window shown')
    ctx.display.key(main, 'Return')
    confirm = run.new_box()
    ctx.require(confirm is not None, 'confirmation shown')
    if shot:
        ctx.shot_box(shot, confirm)
    if while_open:
        while_open(main, confirm)
    run.answer(confirm, confirm_key)
    return main


def case_program_in_use_shows_47_and_removes_nothing(ctx):
    program = 'C:\\Program Files (x86)\\Brelmont\\Takeoff 2026\\Measure.exe'
    stop = os.path.join(ctx.box.logs, 'measure.stop')
    if os.path.exists(stop):
        os.unlink(stop)
    running = ctx.box.start(program, ctx.box.z_path(stop), '60000')
    try:
        time.sleep(2)
        before = ctx.sample.files()
        run = ctx.start(TAKEOFF)
        main = confirm_start(ctx, run)
        notice = run.new_box()
        ctx.require(notice is not None, 'message 47 shown')
        ctx.shot_box('in-use-47', notice)
        has_icon_and_title(ctx, notice, TAKEOFF_TITLE, 'box of message 47')
        run.answer(notice, 'Return')
        ctx.expect(not run.ended(), 'back in the main window')
        ctx.expect(ctx.sample.files() == before, 'nothing removed')
        # Cancel, not Esc: a key that ends a program under load can reach the next
        # one started on the same desktop (Wine's input queue), a click cannot.
        _, _, width, height = ctx.display.geometry(main)
        ctx.display.click(main, width - 20 - 48, height - 16 - 15)
        ctx.expect(run.exit_code() == 0, 'Cancel then ends with 0')
    finally:
        open(stop, 'w').close()
        running.wait(timeout=30)
        os.unlink(stop)


def case_second_start_ends_with_14(ctx):
    first = ctx.start(TAKEOFF)
    shown = first.window(TAKEOFF_TITLE, 60)
    if shown is None:
        ctx.shot('second-start-no-window')
        output = open(first.process.output_path, 'rb').read().decode('utf-8', 'replace')[-800:]
        ctx.require(False, 'first instance shows its window (ended: %s, code %s, output: %s)'
                    % (first.ended(), first.process.poll(), output))
    second = ctx.start(TAKEOFF)
    ctx.expect(second.exit_code() == 14, 'second instance ends with 14')
    ctx.expect(len(ctx.display.windows_named(TAKEOFF_TITLE)) == 1, 'the second showed no window')
    main = first.window(TAKEOFF_TITLE)
    ctx.display.key(main, 'Escape')
    ctx.expect(first.exit_code() == 0, 'first ends with 0')


TAKEOFF_FOLDER = 'C:\\Program Files (x86)\\Brelmont\\Takeoff 2026\\'
# Rows of the Takeoff tree, top to bottom: the shared component's parent and the
# component, then the product's three levels.
ROW_SHARED, ROW_VIEWER, ROW_PRODUCT, ROW_MEASURING, ROW_AREAS, ROW_VOLUMES, ROW_REPORTS = range(7)


def run_to_completion(ctx, run, confirm_key='Return', shot_prefix=None, progress_shot=False):
    """From the main window: Enter, confirm, the run, Esc on the completion window."""
    confirm_start(ctx, run, confirm_key, shot_prefix and shot_prefix + '-confirm')
    if progress_shot:
        progress = run.window_sized(TAKEOFF_TITLE, ctx.size(PROGRESS_SIZE), 10)
        if progress:
            shoot_when_moving(ctx, run, progress, shot_prefix + '-progress')
    complete = run.window_sized(TAKEOFF_TITLE, ctx.size(COMPLETE_SIZE), 300)
    ctx.require(complete is not None, 'completion window shown')
    if shot_prefix:
        ctx.shot(shot_prefix + '-complete', complete)
    ctx.display.key(complete, 'Escape')
    return run.exit_code(60)


def status_area(ctx, window):
    width, _, data = ctx.display.pixels(window)
    return data[width * 3 * scaled(270, ctx.dpi):width * 3 * scaled(340, ctx.dpi)]


def shoot_when_moving(ctx, run, progress, name):
    """A screenshot of the progress window once its status line has changed twice
    (the run is under way, not still looking its files up)."""
    seen = []
    end = time.monotonic() + 120
    while time.monotonic() < end and not completion_shown(ctx) and not run.ended():
        try:
            status = status_area(ctx, progress)
        except Exception:
            return
        if status not in seen:
            seen.append(status)
        if len(seen) >= 3:
            ctx.shot(name, progress)
            return
        time.sleep(0.3)


def completion_shown(ctx):
    for window in ctx.display.windows_named(TAKEOFF_TITLE):
        try:
            if ctx.display.geometry(window)[2:] == ctx.size(COMPLETE_SIZE):
                return True
        except Exception:
            pass
    return False


def case_interactive_full_removal_then_the_batch_removes_the_program(ctx):
    run = ctx.start(TAKEOFF)
    code = run_to_completion(ctx, run, shot_prefix='full-en')
    ctx.expect(code == 0, f'exit code 0 (was {code})')
    product = ctx.sample.products[TAKEOFF]
    ctx.expect(wait_until(lambda: not ctx.sample.exists(product.uninstaller), 60), 'the batch removed the program')
    ctx.expect(wait_until(lambda: not ctx.sample.exists(TAKEOFF_FOLDER), 30), 'and the emptied folder')
    ctx.expect(ctx.box.reg_query(UNINSTALL + TAKEOFF) is None, 'the Uninstall key is gone')
    left = [p for p in ctx.sample.files() if 'Takeoff 2026' in p]
    ctx.expect(not left, 'nothing of the product is left: ' + ', '.join(left))
    # A shared DLL still counted by another product stays, one count lower.
    shared = 'C:\\Program Files (x86)\\Brelmont\\Shared\\'
    ctx.expect(ctx.sample.exists(shared + 'TakeoffMath.dll'), 'the shared DLL counted twice stays')
    ctx.expect(not ctx.sample.exists(shared + 'UnitConvert.dll'), 'the shared DLL counted once went')
    counts = [l for l in ctx.sample.registry() if l.startswith('SharedDLLs')]
    ctx.expect(counts == ['SharedDLLs: ' + shared + 'TakeoffMath.dll    REG_DWORD    0x1'], 'counts: ' + repr(counts))
    ctx.expect(ctx.box.reg_query(UNINSTALL + 'BrelmontCost2026') is not None, 'other products stay')


def case_partial_selection_keeps_the_rest_and_the_uninstall_key(ctx):
    run = ctx.start(TAKEOFF)
    main = run.window(TAKEOFF_TITLE)
    ctx.require(main is not None, 'main window shown')
    boxes = run.checkboxes(main)
    ctx.require(len(boxes) == 7, f'seven check boxes in the tree (found {len(boxes)})')
    ctx.display.click(main, *boxes[ROW_REPORTS])
    ctx.shot('partial-main', main)
    code = run_to_completion(ctx, run)
    ctx.expect(code == 0, f'exit code 0 (was {code})')
    ctx.expect(ctx.sample.exists(TAKEOFF_FOLDER + 'Reports\\Summary.dot'), 'the unselected component stays')
    ctx.expect(ctx.sample.exists(TAKEOFF_FOLDER + 'TakeoffCore.dll'), 'its half-checked parent stays')
    ctx.expect(not ctx.sample.exists(TAKEOFF_FOLDER + 'Measuring\\Areas.dll'), 'a selected component went')
    ctx.expect(not ctx.sample.exists(TAKEOFF_FOLDER + 'Measure.exe'), 'another selected component went')
    ctx.expect(ctx.box.reg_query(UNINSTALL + TAKEOFF) is not None, 'the Uninstall key stays')
    time.sleep(3)
    ctx.expect(ctx.sample.exists(ctx.sample.products[TAKEOFF].uninstaller), 'the program stays')


def case_silent_removal_maps_no_window_and_keeps_the_program_its_picture_and_skins(ctx):
    """A silent run shows nothing at all: no window of it is ever mapped."""
    watcher = MapWatcher(ctx.display)
    try:
        code, _ = ctx.box.run(ctx.sample.products[TAKEOFF].uninstaller, '/SILENT', timeout=300)
        mapped = watcher.mapped_since_start()
    finally:
        watcher.stop()
    ctx.expect(code == 0, f'exit code 0 (was {code})')
    ctx.expect(not mapped, f'no window mapped during the silent run (mapped: {mapped})')
    for name in (TAKEOFF + '.exe', 'Install.pic', 'OvInstallRes.zip'):
        ctx.expect(ctx.sample.exists(TAKEOFF_FOLDER + name), name + ' stays')
    ctx.expect(not ctx.sample.exists(TAKEOFF_FOLDER + 'TakeoffCore.dll'), 'the product files went')
    ctx.expect(ctx.box.reg_query(UNINSTALL + TAKEOFF) is None, 'the Uninstall key went')
    ctx.expect(not ctx.display.windows_named(TAKEOFF_TITLE), 'no window stays')


def case_refused_silent_start_ends_with_9(ctx):
    code, _ = ctx.box.run(ctx.box.z_path(os.path.join(ctx.bin, 'mainfrm_probe.exe')), ctx.box.z_path(ctx.bin))
    ctx.expect(code == 9, f'exit code 9 (was {code})')


def case_start_without_administrator_rights_shows_56_and_ends_with_0(ctx):
    product = ctx.sample.products[TAKEOFF]
    shutil.copyfile(os.path.join(ctx.bin, 'uninstall_as_user.exe'), ctx.box.unix_path(product.uninstaller))
    before = ctx.sample.files()
    run = ctx.start(TAKEOFF)
    box = run.new_box()
    ctx.require(box is not None, 'message 56 shown')
    ctx.shot_box('not-administrator-56-en', box)
    # The only window of the run: the taskbar shows it with the program's icon.
    has_icon_and_title(ctx, box, TAKEOFF_TITLE, 'box of message 56')
    ctx.expect([w for w in ctx.display.windows_named(TAKEOFF_TITLE) if w != box] == [], 'no main window')
    run.answer(box, "Return")
    ctx.expect(run.exit_code() == 0, 'exit code 0')
    ctx.expect(ctx.sample.files() == before, 'nothing removed')


def add_long_component(ctx, count=6000, per_folder=100):
    """A component of many files, so that the deletion takes a while; spread over
    folders as a product's files are (each lookup in one huge folder is slow)."""
    record = ctx.box.unix_path(ctx.sample.products[TAKEOFF].record)
    library = TAKEOFF_FOLDER + 'Library'
    lines = ['[Library>x0]', 'Library=Brelmont Takeoff 2026>Sample Library']
    folders = []
    for i in range(count):
        folder = f'{library}\\set{i // per_folder:03d}'
        if folder not in folders[-1:]:
            folders.append(folder)
            os.makedirs(ctx.box.unix_path(folder), exist_ok=True)
        path = f'{folder}\\part{i:05d}.dat'
        with open(ctx.box.unix_path(path), 'wb') as f:
            f.write(b'x')
        lines.append(entry_kinds.entry('FileCopy', path))
    lines += [entry_kinds.entry('CreateFolder', folder) for folder in [library] + folders]
    with open(record, 'ab') as f:
        f.write(('\r\n'.join(lines) + '\r\n').encode('latin-1'))


LONG_NAME = ('Templates for bills of quantities, norms and rebar schedules of the regional building codes, '
             'with the sample projects of every region')


def add_named_component(ctx, ident, name, file_name):
    """A component of the product with one file, shown under the product's name."""
    record = ctx.box.unix_path(ctx.sample.products[TAKEOFF].record)
    path = TAKEOFF_FOLDER + file_name
    with open(ctx.box.unix_path(path), 'wb') as f:
        f.write(b'x')
    lines = [f'[{ident}>x0]', f'{ident}=Brelmont Takeoff 2026>{name}', entry_kinds.entry('FileCopy', path)]
    with open(record, 'ab') as f:
        f.write(('\r\n'.join(lines) + '\r\n').encode('latin-1'))


def case_a_long_component_name_ends_with_dots_and_shows_whole_as_tooltip(ctx):
    add_named_component(ctx, 'Templates', LONG_NAME, 'Templates.dat')
    run = ctx.start(TAKEOFF)
    main = run.window(TAKEOFF_TITLE)
    ctx.require(main is not None, 'main window shown')
    window = read_one(ctx, 'OvUninstallMain', 'main window')
    item = one(ctx, window, 'main window', 'outline item', LONG_NAME)
    ctx.require(item is not None, 'the long name is read whole')
    left, top, width, height = item['location']
    ctx.display.xdotool('mousemove', str(left + width // 2), str(top + height // 2))
    # The tooltip, as a reader reads it (its client's name is its text).
    tips = []
    wait_until(lambda: tips.extend(e['name'] for t in ctx.reader.read('tooltips_class32') for e in t['elements']
                                   if e['id'] == 0 and e['name']) or tips, 10, 0.5)
    ctx.shot('long-component-name-tooltip', main)
    ctx.expect(tips == [LONG_NAME], f'the tooltip shows the whole name: {tips}')
    ctx.display.park_pointer()
    ctx.display.key(main, 'Escape')
    ctx.expect(run.exit_code() == 0, 'exit code 0')


def start_long_run(ctx, files=6000):
    """The product with a long component, started and confirmed: (run, progress window)."""
    add_long_component(ctx, files)
    run = ctx.start(TAKEOFF)
    confirm_start(ctx, run)
    progress = run.window_sized(TAKEOFF_TITLE, PROGRESS_SIZE, 10)
    ctx.require(progress is not None, 'progress window shown')
    return run, progress


def case_progress_repaints_and_its_percentage_moves(ctx):
    # Long enough for a few looks at the window, each a screenshot, on a busy machine.
    run, progress = start_long_run(ctx, 20000)
    # The engine looks every file up on this thread before its worker deletes them;
    # from then on the window must keep showing the count.
    pictures = []
    shot_taken = False
    end = time.monotonic() + 240
    while time.monotonic() < end and not completion_shown(ctx) and not run.ended():
        try:
            width, height, data = ctx.display.pixels(progress)
        except Exception:
            break
        # The status line, the percentage and the bar: below the picture.
        status = data[width * 3 * 270:width * 3 * 340]
        if pictures and status != pictures[-1]:
            if not shot_taken and len(set(pictures)) >= 2:
                ctx.shot('progress-mid-run-en', progress)
                shot_taken = True
        pictures.append(status)
        time.sleep(0.5)
    distinct = len(set(pictures))
    ctx.expect(distinct >= 3, f'the status area changed during the run ({distinct} different pictures of {len(pictures)})')
    complete = run.window_sized(TAKEOFF_TITLE, COMPLETE_SIZE, 300)
    ctx.require(complete is not None, 'the run finished with the completion window')
    if complete:
        ctx.display.key(complete, 'Escape')
    ctx.expect(run.exit_code(60) == 0, 'exit code 0')


def dragged_by_its_title(ctx, window, what):
    """Drags the window by its title bar (the title's text, left of the caption
    buttons) and checks that it moved with the mouse."""
    x, y, _, _ = ctx.display.geometry(window)
    ctx.display.drag(window, 60, 18, 80, 60)
    moved = ctx.display.geometry(window)[:2]
    ctx.expect(moved == (x + 80, y + 60), f'{what}: dragged by its title from {(x, y)} by (80, 60), now at {moved}')


def case_every_window_moves_by_its_title_bar_and_shows_the_icon_and_title(ctx):
    add_long_component(ctx)
    run = ctx.start(TAKEOFF)
    main = run.window(TAKEOFF_TITLE)
    ctx.require(main is not None, 'main window shown')
    dragged_by_its_title(ctx, main, 'main window')
    # The main window is disabled while the box is open: only the box moves then.

    def while_open(main, confirm):
        has_icon_and_title(ctx, confirm, TAKEOFF_TITLE, 'confirmation box')
        dragged_by_its_title(ctx, confirm, 'confirmation box')

    confirm_start(ctx, run, while_open=while_open)
    progress = run.window_sized(TAKEOFF_TITLE, PROGRESS_SIZE, 10)
    ctx.require(progress is not None, 'progress window shown')
    has_icon_and_title(ctx, progress, TAKEOFF_TITLE, 'progress window')
    dragged_by_its_title(ctx, progress, 'progress window')
    complete = run.window_sized(TAKEOFF_TITLE, COMPLETE_SIZE, 300)
    ctx.require(complete is not None, 'the run finished with the completion window')
    has_icon_and_title(ctx, complete, TAKEOFF_TITLE, 'completion window')
    dragged_by_its_title(ctx, complete, 'completion window')
    ctx.display.key(complete, 'Escape')
    ctx.expect(run.exit_code(60) == 0, 'exit code 0')


def case_keyboard_alone_deselects_one_component_and_uninstalls(ctx):
    """No mouse: the tree has the focus at the start, on its first row; Down goes to
    Reports, Space unchecks it, Enter starts, Enter confirms, Alt+F4 closes the
    completion window. Reports stays, its half-checked parent too, the rest goes."""
    run = ctx.start(TAKEOFF)
    main = run.window(TAKEOFF_TITLE)
    ctx.require(main is not None, 'main window shown')
    ctx.display.key(main, *(['Down'] * ROW_REPORTS), 'space')
    ctx.shot('keyboard-reports-unchecked', main)
    confirm_start(ctx, run)
    complete = run.window_sized(TAKEOFF_TITLE, COMPLETE_SIZE, 300)
    ctx.require(complete is not None, 'completion window shown')
    ctx.display.key(complete, 'alt+F4')
    code = run.exit_code(60)
    ctx.expect(code == 0, f'exit code 0 (was {code})')
    ctx.expect(ctx.sample.exists(TAKEOFF_FOLDER + 'Reports\\Summary.dot'), 'the component unchecked by keys stays')
    ctx.expect(ctx.sample.exists(TAKEOFF_FOLDER + 'TakeoffCore.dll'), 'its half-checked parent stays')
    ctx.expect(not ctx.sample.exists(TAKEOFF_FOLDER + 'Measuring\\Areas.dll'), 'a selected component went')
    ctx.expect(ctx.box.reg_query(UNINSTALL + TAKEOFF) is not None, 'the Uninstall key stays')


def focused(ctx, window_class):
    """(role, name) of the element a screen reader reads as focused."""
    for window in ctx.reader.read(window_class):
        for element in window['elements']:
            if element['id'] == window['focus'] and element['id'] != 0:
                return element['role'], element['name']
    return None


def case_tab_order_goes_tree_select_all_uninstall_cancel(ctx):
    """Tab and Shift+Tab through the main window, the focus read back as a screen
    reader reads it, and proved by what each key then does: Space on select-all
    unchecks everything (Enter: message 44); back in the tree, Space checks its first
    row again; Enter on the focused Uninstall button asks for a part (53); Enter on
    the focused Cancel button ends the program."""
    before = ctx.sample.files()
    run = ctx.start(TAKEOFF)
    main = run.window(TAKEOFF_TITLE)
    ctx.require(main is not None, 'main window shown')
    order = [('outline item', 'Brelmont Shared'), ('check button', 'Select all'), ('push button', 'Uninstall'),
             ('push button', 'Cancel'), ('outline item', 'Brelmont Shared')]
    seen = [focused(ctx, 'OvUninstallMain')]
    for _ in order[1:]:
        ctx.display.key(main, 'Tab')
        seen.append(focused(ctx, 'OvUninstallMain'))
    ctx.expect(seen == order, f'Tab goes {order}, went {seen}')
    ctx.display.key(main, 'shift+Tab')
    ctx.expect(focused(ctx, 'OvUninstallMain') == order[3], 'Shift+Tab goes back to Cancel')
    ctx.display.key(main, 'shift+Tab', 'shift+Tab')
    ctx.expect(focused(ctx, 'OvUninstallMain') == order[1], 'and on back to select-all')

    ctx.display.key(main, 'space', 'Return')
    box = run.new_box()
    ctx.require(box is not None, 'Space on select-all, then Enter: a box')
    read = ctx.reader.read('OvUninstallMessageBox')
    ctx.expect(read and find(read[0], 'static text', 'No component is selected. Quit the uninstaller?'),
               'the box is message 44: select-all unchecked everything')
    run.answer(box, 'Escape')
    ctx.display.key(main, 'shift+Tab', 'space', 'Tab', 'Tab', 'Return')
    box = run.new_box()
    ctx.require(box is not None, 'Shift+Tab, Space, Tab, Tab, Enter: the Uninstall button asked to confirm')
    read = ctx.reader.read('OvUninstallMessageBox')
    ctx.expect(read and find(read[0], 'static text', 'Remove the selected components?'),
               'the box is message 53: Space in the tree checked its first row')
    ctx.shot_box('keyboard-part-selected-53', box)
    run.answer(box, 'Escape')
    ctx.display.key(main, 'Tab', 'Return')
    code = run.exit_code(30)
    ctx.expect(code == 0, f'Tab, Enter: the Cancel button ended the program with 0 (was {code})')
    ctx.expect(ctx.sample.files() == before, 'nothing removed')


def read_one(ctx, window_class, what, wait=10):
    """The window of that class a screen reader finds (the first), waiting for it."""
    found = []
    wait_until(lambda: found.extend(ctx.reader.read(window_class)) or found, wait, 0.5)
    ctx.require(found, f'a screen reader finds the {what} ({window_class})')
    return found[0]


def one(ctx, window, what, role, name):
    """The element a reader must find: exactly one of that role and name."""
    found = find(window, role, name)
    ctx.expect(len(found) == 1, f'{what}: one {role} {name!r} (found {len(found)}; all: {describe(window)})')
    return found[0] if found else None


def case_a_screen_reader_reads_and_works_every_window(ctx):
    """A screen reader's user: everything the windows show is read back through
    Active Accessibility (a plain Win32 dialog first, to show the platform reads at
    all), and the run is done with the reader's default actions alone."""
    plain = ctx.reader.plain()
    names = [e['name'] for e in plain[0]['elements']] if plain else []
    # Wine's own objects for the system's controls give their names (as client
    # objects, without the button roles Windows gives): the platform reads.
    ctx.require(all(n in names for n in ('A plain text', 'Remember the choice', 'OK')),
                f'the plain dialog is read: {names}')

    run = ctx.start(TAKEOFF)
    main_window = run.window(TAKEOFF_TITLE)
    ctx.require(main_window is not None, 'main window shown')
    main = read_one(ctx, 'OvUninstallMain', 'main window')
    ctx.expect(main['title'] == TAKEOFF_TITLE, f"main window titled {main['title']!r}")
    one(ctx, main, 'main window', 'static text', 'Select the components to remove:')
    # The heading names the product (string 57).
    one(ctx, main, 'main window', 'static text', 'Uninstall wizard - ' + TAKEOFF_TITLE)
    for caption in ('Uninstall', 'Cancel', 'Close', 'Minimize'):
        button = one(ctx, main, 'main window', 'push button', caption)
        if button:
            ctx.expect(button['action'] == 'Press', f'{caption}: default action Press')
    select_all = one(ctx, main, 'main window', 'check button', 'Select all')
    ctx.expect(select_all and 'checked' in select_all['state'], 'Select all is read as checked')
    one(ctx, main, 'main window', 'outline', '')
    items = find(main, 'outline item')
    expected = [('Brelmont Shared', '0'), ('Drawing Viewer', '1'), ('Brelmont Takeoff 2026', '0'), ('Measuring', '1'),
                ('Area Tools', '2'), ('Volume Tools', '2'), ('Reports', '1')]
    ctx.require([(e['name'], e['value']) for e in items] == expected,
                f'the tree is read as outline items with their levels: {[(e["name"], e["value"]) for e in items]}')
    ctx.expect(all('checked' in e['state'] for e in items), 'every item is read as checked')
    ctx.expect('focused' in items[0]['state'] and main['focus'] == items[0]['id'],
               f'the first item has the focus (focus {main["focus"]}, first item {items[0]["id"]})')
    ctx.expect('expanded' in items[2]['state'] and 'expanded' not in items[6]['state'],
               'parents are read as expanded, leaves not')

    # "Activate" on Reports unchecks it; its parent is then read as mixed.
    ctx.reader.do('OvUninstallMain', items[ROW_REPORTS]['id'])
    time.sleep(0.5)
    main = read_one(ctx, 'OvUninstallMain', 'main window')
    states = {e['name']: e['state'] for e in find(main, 'outline item')}
    ctx.expect('checked' not in states.get('Reports', []), f'Reports read as unchecked: {states.get("Reports")}')
    ctx.expect('mixed' in states.get('Brelmont Takeoff 2026', []), 'its parent read as mixed')
    reports = one(ctx, main, 'main window', 'outline item', 'Reports')
    ctx.expect(reports and reports['action'] == 'Check', 'Reports: default action Check')

    # "Activate" on the Uninstall button: the confirmation, read and answered.
    ctx.reader.do('OvUninstallMain', one(ctx, main, 'main window', 'push button', 'Uninstall')['id'])
    box = read_one(ctx, 'OvUninstallMessageBox', 'confirmation')
    ctx.expect(box['title'] == TAKEOFF_TITLE, f"the box is titled {box['title']!r}")
    one(ctx, box, 'confirmation', 'static text', 'Remove the selected components?')
    one(ctx, box, 'confirmation', 'push button', 'Cancel')
    ok = one(ctx, box, 'confirmation', 'push button', 'OK')
    ctx.require(ok is not None, 'the confirmation has an OK button')
    ctx.reader.do('OvUninstallMessageBox', ok['id'])
    ctx.expect(wait_until(lambda: not ctx.reader.read('OvUninstallMessageBox'), 10), 'OK closed the box')

    complete = run.window_sized(TAKEOFF_TITLE, COMPLETE_SIZE, 300)
    ctx.require(complete is not None, 'completion window shown')
    done = read_one(ctx, 'OvUninstallComplete', 'completion window')
    ctx.expect(find(done, 'static text', 'Uninstall complete'), f'the completion is read: {describe(done)}')
    one(ctx, done, 'completion window', 'push button', 'Visit website')
    ctx.display.key(complete, 'Escape')
    ctx.expect(run.exit_code(60) == 0, 'exit code 0')
    ctx.expect(ctx.sample.exists(TAKEOFF_FOLDER + 'Reports\\Summary.dot'), 'the component unchecked by the reader stays')
    ctx.expect(not ctx.sample.exists(TAKEOFF_FOLDER + 'Measuring\\Areas.dll'), 'a selected component went')


def case_a_screen_reader_follows_the_progress(ctx):
    """The progress window as a reader hears it: the status line, the percentage and
    the bar's value change during the run (a long one: each reading is a program
    of its own)."""
    run, progress = start_long_run(ctx, 20000)
    seen = set()
    end = time.monotonic() + 240
    while time.monotonic() < end and not completion_shown(ctx) and len(seen) < 3:
        for window in ctx.reader.read('OvUninstallProcess'):
            bars = find(window, 'progress bar')
            texts = [e['name'] for e in find(window, 'static text')]
            if bars:
                seen.add((bars[0]['value'], tuple(texts)))
        time.sleep(0.5)
    ctx.expect(len(seen) >= 2, f'the reader heard the progress change: {sorted(seen)}')
    ctx.expect(all(value.endswith('%') for value, _ in seen), 'the bar is read as a percentage')
    # The percentage in words: "85% complete".
    percents = [text for _, texts in seen for text in texts if 'complete' in text]
    ctx.expect(percents and all(re.fullmatch(r'\d+% complete', text) for text in percents),
               f'the percentage reads "N% complete": {percents}')
    complete = run.window_sized(TAKEOFF_TITLE, COMPLETE_SIZE, 300)
    ctx.require(complete is not None, 'the run finished with the completion window')
    ctx.display.key(complete, 'Escape')
    ctx.expect(run.exit_code(60) == 0, 'exit code 0')


def diagnostic_log_lines(ctx):
    """The lines of every diagnostic log of the prefix's users."""
    lines = []
    for path in glob.glob(os.path.join(ctx.box.prefix, 'drive_c', 'users', '*', 'Temp', 'Uninstall*.log')):
        with open(path, 'rb') as f:
            lines += f.read().decode('cp1252', 'replace').replace('\r', '').split('\n')
    return lines


def case_files_in_use_are_left_for_the_restart_and_the_completion_says_so(ctx):
    """A component's DLL loaded by another program cannot be deleted: it is moved
    aside for the next restart. The completion window says how many files wait for
    it, the log lists them, and the exit code stays 0."""
    dll = TAKEOFF_FOLDER + 'Measuring\\Areas.dll'
    shutil.copyfile(os.path.join(ctx.bin, 'ov_test_library.dll'), ctx.box.unix_path(dll))
    holder = ctx.box.start(ctx.box.z_path(os.path.join(ctx.bin, 'ov_test_helper.exe')), 'load-for', dll, '300')
    try:
        time.sleep(2)
        ctx.require(holder.poll() is None, 'the DLL is loaded by another program')
        run = ctx.start(TAKEOFF)
        confirm_start(ctx, run)
        complete = run.window_sized(TAKEOFF_TITLE, COMPLETE_SIZE, 300)
        ctx.require(complete is not None, 'completion window shown')
        ctx.shot('restart-notice-en', complete)
        done = read_one(ctx, 'OvUninstallComplete', 'completion window')
        notice = 'Files still in use, to be deleted when you restart your computer: 1'
        ctx.expect(find(done, 'static text', notice), f'the completion says {notice!r}: {describe(done)}')
        ctx.display.key(complete, 'Escape')
        code = run.exit_code(60)
        ctx.expect(code == 0, f'exit code 0 (was {code})')
    finally:
        holder.kill()
        holder.wait()
    ctx.expect(not ctx.sample.exists(dll), 'the DLL was moved aside')
    log = diagnostic_log_lines(ctx)
    ctx.expect(any(line.endswith('Deleted at the next restart: ' + dll) for line in log),
               'the log lists the file: ' + ' | '.join(l for l in log if 'restart' in l))


def case_closing_the_progress_window_during_the_run_ends_with_0(ctx):
    run, progress = start_long_run(ctx)
    time.sleep(1)
    ctx.display.key(progress, 'alt+F4')
    code = run.exit_code(60)
    ctx.expect(code == 0, f'exit code 0 (was {code})')
    ctx.expect(ctx.sample.exists(ctx.sample.products[TAKEOFF].uninstaller), 'no self-removal after a stopped run')


def screenshots(ctx, language, dpi=96):
    """The windows in one language at a DPI: the tree all checked and in all three
    states, the confirmation, the progress window under way with its picture, the
    completion window; the run itself must end with 0."""
    if dpi != 96:
        ctx.set_dpi(dpi)
    name = language if dpi == 96 else f'{language}-{dpi}dpi'
    add_long_component(ctx)
    run = ctx.start(TAKEOFF)
    main = run.window(TAKEOFF_TITLE)
    ctx.require(main is not None, 'main window shown')
    ctx.expect(ctx.display.geometry(main)[2:] == ctx.size(MAIN_SIZE),
               f'the main window is {ctx.size(MAIN_SIZE)} at {dpi} DPI (was {ctx.display.geometry(main)[2:]})')
    ctx.shot('main-all-checked-' + name, main)
    boxes = run.checkboxes(main, dpi)
    ctx.require(len(boxes) >= 7, f'check boxes found: {len(boxes)}')
    ctx.display.click(main, *boxes[ROW_AREAS])
    ctx.shot('main-three-states-' + name, main)
    ctx.display.click(main, *boxes[ROW_AREAS])
    code = run_to_completion(ctx, run, shot_prefix=name, progress_shot=True)
    ctx.expect(code == 0, f'exit code 0 (was {code})')


def case_screenshots_in_english(ctx):
    screenshots(ctx, 'en')


def case_screenshots_in_chinese(ctx):
    use_chinese(ctx)
    screenshots(ctx, 'zh')


def use_chinese(ctx):
    product = ctx.sample.products[TAKEOFF]
    shutil.copyfile(os.path.join(ctx.bin, 'OvInstallRes.zip'), ctx.box.unix_path(product.folder + 'OvInstallRes.zip'))


def case_screenshots_in_english_at_144_dpi(ctx):
    screenshots(ctx, 'en', 144)


def case_screenshots_in_chinese_at_144_dpi(ctx):
    use_chinese(ctx)
    screenshots(ctx, 'zh', 144)


def same_picture(ctx, shot, x, y, picture):
    """True when the screenshot shows the archive's picture at (x, y) pixel for
    pixel (over white): drawn as it was made, not stretched."""
    import subprocess
    import tempfile
    import zipfile
    with tempfile.TemporaryDirectory() as work:
        with zipfile.ZipFile(os.path.join(ctx.bin, 'OvInstallResEn.zip')) as archive:
            with open(os.path.join(work, 'picture.png'), 'wb') as f:
                f.write(archive.read(picture))
        subprocess.run(['convert', os.path.join(work, 'picture.png'), '-background', 'white', '-flatten',
                        os.path.join(work, 'expected.png')], check=True)
        size = subprocess.run(['identify', '-format', '%wx%h', os.path.join(work, 'expected.png')],
                              capture_output=True, text=True, check=True).stdout
        subprocess.run(['convert', shot, '-crop', f'{size}+{x}+{y}', '+repage', os.path.join(work, 'seen.png')],
                       check=True)
        result = subprocess.run(['compare', '-metric', 'AE', '-fuzz', '2%', os.path.join(work, 'seen.png'),
                                 os.path.join(work, 'expected.png'), 'null:'], capture_output=True, text=True)
        return result.stderr.strip() == '0'


def case_at_144_dpi_windows_scale_their_sizes_texts_and_title_bars_and_pictures_stay_sharp(ctx):
    """At 144 DPI the program scales itself, as its manifest tells Windows it does:
    every size of the skins one and a half times (the title bars' drag areas too),
    and pictures drawn for that DPI shown pixel for pixel."""
    ctx.set_dpi(144)
    run = ctx.start(TAKEOFF)
    main = run.window(TAKEOFF_TITLE)
    ctx.require(main is not None, 'main window shown')
    ctx.expect(ctx.display.geometry(main)[2:] == (810, 630), f'main window 810x630 (was {ctx.display.geometry(main)[2:]})')
    window = read_one(ctx, 'OvUninstallMain', 'main window')
    uninstall = one(ctx, window, 'main window', 'push button', 'Uninstall')
    ctx.expect(uninstall and uninstall['location'][2:] == [144, 45], f'the Uninstall button 144x45: {uninstall}')
    rows = [e['location'][3] for e in find(window, 'outline item')]
    ctx.expect(rows and set(rows) == {39}, f'tree rows 39 pixels high: {rows}')
    shot = ctx.display.screenshot(os.path.join(ctx.display.logs, 'dpi144.png'), main)
    boxes = run.checkboxes(main, 144)
    ctx.require(boxes, 'the check boxes are found at their scaled size')
    x, y = boxes[0][0] - 11, boxes[0][1] - 11
    ctx.expect(same_picture(ctx, shot, x, y, 'blue_checked@150.png'),
               'the check box is the picture drawn for 1.5 times, pixel for pixel')
    # Below the 40 pixels of 96 DPI, inside the 60 of 144 DPI: still the title bar.
    wx, wy, _, _ = ctx.display.geometry(main)
    ctx.display.drag(main, 60, 50, 80, 60)
    ctx.expect(ctx.display.geometry(main)[:2] == (wx + 80, wy + 60), 'dragged by its scaled title bar')
    ctx.display.key(main, 'Escape')
    ctx.expect(run.exit_code() == 0, 'exit code 0')


CASES = [
    case_escape_cancel_and_close_leave_everything,
    case_nothing_selected_and_ok_ends_with_2,
    case_program_in_use_shows_47_and_removes_nothing,
    case_second_start_ends_with_14,
    case_refused_silent_start_ends_with_9,
    case_start_without_administrator_rights_shows_56_and_ends_with_0,
    case_silent_removal_maps_no_window_and_keeps_the_program_its_picture_and_skins,
    case_partial_selection_keeps_the_rest_and_the_uninstall_key,
    case_interactive_full_removal_then_the_batch_removes_the_program,
    case_progress_repaints_and_its_percentage_moves,
    case_closing_the_progress_window_during_the_run_ends_with_0,
    case_files_in_use_are_left_for_the_restart_and_the_completion_says_so,
    case_a_screen_reader_reads_and_works_every_window,
    case_a_screen_reader_follows_the_progress,
    case_keyboard_alone_deselects_one_component_and_uninstalls,
    case_tab_order_goes_tree_select_all_uninstall_cancel,
    case_every_window_moves_by_its_title_bar_and_shows_the_icon_and_title,
    case_a_long_component_name_ends_with_dots_and_shows_whole_as_tooltip,
    case_screenshots_in_english,
    case_screenshots_in_chinese,
    case_at_144_dpi_windows_scale_their_sizes_texts_and_title_bars_and_pictures_stay_sharp,
    case_screenshots_in_english_at_144_dpi,
    case_screenshots_in_chinese_at_144_dpi,
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--top', required=True)
    parser.add_argument('--bin', required=True)
    parser.add_argument('--prefix', required=True)
    parser.add_argument('--xml', required=True)
    parser.add_argument('--shots')
    parser.add_argument('--filter', default='')
    args = parser.parse_args()
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)

    results = []
    display = VirtualDisplay(args.prefix + '.logs')
    box = WineBox(args.top, args.prefix, display=display.name)
    try:
        box.init()
        sample = SampleInstall(box, os.path.join(args.top, 'samples', 'uninstaller'), args.bin)
        for case in CASES:
            name = case.__name__[len('case_'):]
            if args.filter and not any(f in name for f in args.filter.split(',')):
                continue
            ctx = Context(box, display, sample, args.shots, args.bin)
            started = time.monotonic()
            try:
                sample.lay_down({TAKEOFF: 'OvInstallResEn.zip'})
                case(ctx)
            except Failure as stop:
                ctx.failures.append(str(stop))
            except Exception:
                ctx.failures.append(traceback.format_exc())
            finally:
                ctx.finish()
            results.append((name, ctx.failures, time.monotonic() - started))
            print(('[       OK ] ' if not ctx.failures else '[  FAILED  ] ') + name, flush=True)
            for failure in ctx.failures:
                print('    ' + failure, flush=True)
        sample.remove()
    finally:
        try:
            box.stop()
        finally:
            display.close()

    failed = sum(1 for _, f, _ in results if f)
    with open(args.xml, 'w', encoding='utf-8') as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n')
        out.write(f'<testsuites tests="{len(results)}" failures="{failed}" disabled="0" errors="0" name="gui">\n')
        out.write(f'  <testsuite name="UninstallGui" tests="{len(results)}" failures="{failed}" disabled="0" errors="0">\n')
        for name, failures, seconds in results:
            out.write(f'    <testcase name="{name}" status="run" result="completed" time="{seconds:.1f}" classname="UninstallGui"')
            if not failures:
                out.write('/>\n')
                continue
            out.write('>\n')
            for failure in failures:
                out.write(f'      <failure message={quoteattr(failure)} type=""/>\n')
            out.write('    </testcase>\n')
        out.write('  </testsuite>\n</testsuites>\n')
    print(f'{len(results) - failed} passed, {failed} failed')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
