#!/usr/bin/env python3
"""GUI test of the message boxes: real boxes on a virtual display (Xvfb), answered
with keys and clicks as a person would (xdotool), in a Wine prefix of their own.

Each case starts msgbox_probe.exe, waits for its box, answers it, and checks the
process's exit code (the modal result, 0 for an exit through the controller, 1 for
the toolkit's error box). Screenshots of the four kinds in both languages are left in
the screenshot folder. Results are written as GoogleTest XML for the test summary.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import time
import traceback
import zipfile
from xml.sax.saxutils import quoteattr

# Where the controls of OvInstallMessageBox.xml lie in the 420x210 box (window
# coordinates): the centres of the buttons a person clicks.
BUTTON_OK = (258, 181)
BUTTON_CANCEL = (358, 181)
BUTTON_CLOSE = (402, 18)
ENGLISH_PRODUCT = 'MsgBoxProbeEnglish'
# The title of the probe's owner window (the boxes have none).
OWNER_TITLE = 'msgbox_probe owner'
UNINSTALL_KEY = r'HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall' + '\\' + ENGLISH_PRODUCT
# Waiting is bounded only so that a broken build cannot hang CI; nothing is timed.
PATIENCE = 90


class Failure(Exception):
    pass


class Harness:
    def __init__(self, args):
        self.args = args
        self.work = args.work
        self.env = dict(os.environ)
        self.env['WINEPREFIX'] = args.prefix
        self.env['LANG'] = self.env['LC_ALL'] = 'C.UTF-8'
        self.xvfb = None
        self.runs = 0

    # --- display and prefix -------------------------------------------------------
    def start(self):
        os.makedirs(self.work, exist_ok=True)
        os.makedirs(self.args.shots, exist_ok=True)
        display_file = os.path.join(self.work, 'display')
        with open(display_file, 'w') as out:
            # Xvfb writes the number of the free display it took to descriptor 3.
            self.xvfb = subprocess.Popen(['Xvfb', '-displayfd', '3', '-screen', '0', '1024x768x24', '-nolisten', 'tcp'],
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, close_fds=False,
                                         preexec_fn=lambda: os.dup2(out.fileno(), 3))
        deadline = time.monotonic() + PATIENCE
        number = ''
        while time.monotonic() < deadline and not number:
            with open(display_file) as f:
                number = f.read().strip()
            if not number:
                if self.xvfb.poll() is not None:
                    raise Failure('Xvfb ended at start')
                time.sleep(0.1)
        if not number:
            raise Failure('Xvfb did not report a display')
        self.env['DISPLAY'] = ':' + number
        self.wine('--init', out='wine-init.log')

    def stop(self):
        try:
            self.wine('--stop', out='wine-stop.log')
        finally:
            if self.xvfb:
                self.xvfb.terminate()
                self.xvfb.wait()

    def wine(self, *args, out):
        with open(os.path.join(self.work, out), 'w') as log:
            return subprocess.run([self.args.wine_run, *args], env=self.env, stdout=log, stderr=subprocess.STDOUT,
                                  stdin=subprocess.DEVNULL).returncode

    def xdotool(self, *args, check=True):
        result = subprocess.run(['xdotool', *args], env=self.env, capture_output=True, text=True)
        if check and result.returncode != 0:
            raise Failure('xdotool %s failed: %s' % (' '.join(args), result.stderr.strip()))
        return result.stdout

    # --- one probe run --------------------------------------------------------------
    def launch(self, exe, *probe_args):
        self.runs += 1
        log = open(os.path.join(self.work, 'probe-%d.log' % self.runs), 'w')
        process = subprocess.Popen([self.args.wine_run, exe, *probe_args], env=self.env, stdout=log,
                                   stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        process.log = log
        # Wine names the X window class after the executable.
        process.window_class = os.path.basename(exe)
        return process

    def find_window(self, process, *search, skip_name=None):
        """The first visible window the search finds, while the process runs; windows
        named skip_name (the probe's owner window) are passed over."""
        deadline = time.monotonic() + PATIENCE
        while time.monotonic() < deadline:
            found = self.xdotool('search', '--onlyvisible', *search, check=False).split()
            if skip_name is not None:
                found = [w for w in found if self.xdotool('getwindowname', w, check=False).strip() != skip_name]
            if found:
                # Away from the box: Xvfb puts the pointer back in the middle of the
                # screen after each probe, where a box shows its text, and resting
                # there it shows the text's tooltip over the box.
                self.xdotool('mousemove', '0', '767', check=False)
                # Wine maps the window before it has painted it: wait for the paint.
                time.sleep(0.5)
                return found[-1]
            if process.poll() is not None:
                raise Failure('the probe ended with %d before its window appeared' % process.returncode)
            time.sleep(0.2)
        raise Failure('no window %s appeared' % ' '.join(search))

    def box(self, process):
        return self.find_window(process, '--class', '^%s$' % process.window_class.replace('.', '\\.'),
                                skip_name=OWNER_TITLE)

    def end_left_over(self, process):
        """After a failed case: the probe must not stay and hold the single-instance lock."""
        if process.poll() is None:
            self.wine('taskkill', '/f', '/im', process.window_class, out='taskkill.log')
            try:
                process.wait(timeout=PATIENCE)
            except subprocess.TimeoutExpired:
                process.kill()
        process.log.close()

    def finish(self, process):
        try:
            return process.wait(timeout=PATIENCE)
        except subprocess.TimeoutExpired:
            raise Failure('the probe did not end after the answer')

    def key(self, window, key):
        self.xdotool('windowfocus', '--sync', window)
        self.xdotool('key', '--window', window, key)

    def click(self, window, point):
        self.xdotool('mousemove', '--window', window, str(point[0]), str(point[1]))
        time.sleep(0.2)  # lets the button see the mouse arrive before the press
        self.xdotool('click', '--window', window, '1')

    def screenshot(self, window, name):
        subprocess.run(['import', '-window', window, os.path.join(self.args.shots, name)], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def read_texts(self, window_class='OvUninstallMessageBox'):
        """The static texts of the visible windows of that class, as a screen reader
        reads them (msaa_reader)."""
        out = 'reader-%d.log' % self.runs
        self.wine(os.path.join(self.args.bin, 'msaa_reader.exe'), 'dump', window_class, out=out)
        with open(os.path.join(self.work, out), encoding='utf-8', errors='replace') as f:
            lines = [json.loads(line) for line in f if line.startswith('{')]
        return [line['name'] for line in lines if line.get('role') == 'static text']

    # --- fixtures -------------------------------------------------------------------
    def folder_with(self, name, exe_name, archive=None, archive_name='OvInstallRes.zip'):
        """A scratch folder holding the probe under exe_name and, optionally, an archive."""
        folder = os.path.join(self.work, name)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        exe = os.path.join(folder, exe_name)
        shutil.copy(os.path.join(self.args.bin, 'msgbox_probe.exe'), exe)
        if archive:
            archive(os.path.join(folder, archive_name))
        return exe

    def set_dpi(self, dpi):
        """The DPI Wine tells the programs started from now on (its LogPixels)."""
        if self.wine(r'C:\windows\system32\reg.exe', 'add', r'HKCU\Control Panel\Desktop', '/v', 'LogPixels',
                     '/t', 'REG_DWORD', '/d', str(dpi), '/f', out='dpi.log') != 0:
            raise Failure('the DPI could not be set to %d' % dpi)

    def register_english(self):
        reg = os.path.join(self.work, 'english.reg')
        with open(reg, 'w', encoding='utf-16') as f:
            f.write('Windows Registry Editor Version 5.00\r\n\r\n[%s]\r\n"Res"="OvInstallResEn.zip"\r\n' % UNINSTALL_KEY)
        self.wine(r'C:\windows\syswow64\regedit.exe', '/S', 'Z:' + reg.replace('/', '\\'), out='regedit.log')

    def unregister_english(self):
        reg = os.path.join(self.work, 'english-remove.reg')
        with open(reg, 'w', encoding='utf-16') as f:
            f.write('Windows Registry Editor Version 5.00\r\n\r\n[-%s]\r\n' % UNINSTALL_KEY)
        self.wine(r'C:\windows\syswow64\regedit.exe', '/S', 'Z:' + reg.replace('/', '\\'), out='regedit.log')


def copy_archive_with(source, replace=None, drop=()):
    """An archive maker: the entries of source, some dropped, some replaced."""
    def make(target):
        with zipfile.ZipFile(source) as src, zipfile.ZipFile(target, 'w', zipfile.ZIP_DEFLATED) as out:
            for item in src.infolist():
                if item.filename in drop:
                    continue
                data = src.read(item.filename)
                if replace and item.filename in replace:
                    data = replace[item.filename](data)
                out.writestr(item.filename, data)
    return make


def without_controls(*names):
    """A skin in which the named controls are plain, unnamed labels."""
    def edit(data):
        text = data.decode('utf-8')
        for name in names:
            if ('name="%s"' % name) not in text:
                raise Failure('the skin has no control ' + name)
            text = text.replace('name="%s"' % name, '')
        return text.encode('utf-8')
    return edit


# What the program relies on in every archive: the skin documents with the controls
# it looks up, the pictures it names, and the strings each skin defines for its own
# window with their "%s" counts.
SKIN_CONTROLS = {
    'OvUninstallMain.xml': ['OptionSelAll', 'TreeViewUI', 'ButtonClose', 'ButtonMin', 'ButtonUninstall',
                            'ButtonCancel'],
    'OvUninstallProcess.xml': ['LabelUninstallText', 'LabelUninstallPercent', 'Progress', 'OvUninstallProcessBack',
                               'ButtonMin'],
    'OvUninstallComplete.xml': ['ButtonClose', 'ButtonMin', 'ButtonAccess'],
    'OvInstallMessageBox.xml': ['ButtonClose', 'ButtonOk', 'ButtonCancel', 'LabelContent', 'LabelIcon'],
}
CONTROL_KINDS = {'OptionSelAll': 'CheckBox', 'TreeViewUI': 'TreeView', 'Progress': 'Progress'}
SKIN_STRINGS = {
    'OvInstallMessageBox.xml': {21: 0, 22: 1, 44: 0, 45: 1, 47: 1, 53: 0, 56: 0},
    'OvUninstallProcess.xml': {48: 0, 49: 1, 50: 1},
}
PICTURES = ['msg_info.png', 'msg_warning.png', 'msg_critical.png', 'msg_question.png', 'Ok_normal.png',
            'Ok_hover.png', 'Ok_click.png', 'blue_checked.png', 'blue_unchecked.png', 'blue_halfChecked.png',
            'treeview_a.png', 'treeview_b.png']


def check_archive(path):
    import xml.etree.ElementTree as ElementTree
    with zipfile.ZipFile(path) as archive:
        names = set(archive.namelist())
        missing = [p for p in PICTURES if p not in names]
        if missing:
            raise Failure('%s lacks the pictures %s' % (path, missing))
        for skin, controls in SKIN_CONTROLS.items():
            root = ElementTree.fromstring(archive.read(skin))
            named = {e.get('name'): e.tag for e in root.iter() if e.get('name')}
            for control in controls:
                if control not in named:
                    raise Failure('%s: %s has no %s' % (path, skin, control))
                if CONTROL_KINDS.get(control, named[control]) != named[control]:
                    raise Failure('%s: %s is a %s' % (skin, control, named[control]))
            strings = {int(e.get('id')): e.get('value') for e in root.iter('MultiLanguage')}
            for number, count in SKIN_STRINGS.get(skin, {}).items():
                if number not in strings:
                    raise Failure('%s: %s does not define string %d' % (path, skin, number))
                if strings[number].count('%s') != count:
                    raise Failure('%s: string %d has not %d "%%s"' % (skin, number, count))


def run_cases(h):
    bin_probe = os.path.join(h.args.bin, 'msgbox_probe.exe')
    chinese = os.path.join(h.args.bin, 'OvInstallRes.zip')
    english_archive = os.path.join(h.args.bin, 'OvInstallResEn.zip')
    english = h.folder_with('english', ENGLISH_PRODUCT + '.exe',
                            lambda target: shutil.copy(english_archive, target), 'OvInstallResEn.zip')
    h.register_english()
    results = []
    skin_probe = os.path.join(h.args.bin, 'skin_probe.exe')

    def case(name, body):
        started = time.monotonic()
        try:
            body()
            results.append((name, None, time.monotonic() - started))
        except Exception as error:  # a failed case must not stop the others
            detail = '%s\n%s' % (error, traceback.format_exc()) if not isinstance(error, Failure) else str(error)
            results.append((name, detail, time.monotonic() - started))
            print('FAILED %s: %s' % (name, detail), flush=True)

    def answer(exe, probe_args, action, expected, shot=None):
        def body():
            process = h.launch(exe, *probe_args)
            try:
                window = h.box(process)
                if shot:
                    h.screenshot(window, shot)
                action(window)
                code = h.finish(process)
            finally:
                h.end_left_over(process)
            if code != expected:
                raise Failure('exit code %d, expected %d' % (code, expected))
        return body

    press = lambda key: (lambda window: h.key(window, key))
    click = lambda point: (lambda window: h.click(window, point))

    # How a person answers a confirmation, and what each answer returns.
    answers = [
        ('ButtonOk', click(BUTTON_OK), 1),
        ('ButtonCancel', click(BUTTON_CANCEL), 2),
        ('ButtonClose', click(BUTTON_CLOSE), 2),
        ('Esc', press('Escape'), 2),
        ('system close (Alt+F4)', press('alt+F4'), 2),
        ('Enter', press('Return'), 6),
    ]
    for label, action, expected in answers:
        case('Confirmation answered with %s gives %d' % (label, expected),
             answer(bin_probe, ['confirm', '53'], action, expected))
    # The notices: one button, the cancel button in OK pictures; ButtonOk is hidden,
    # so a click where it would be answers nothing and the box stays for Esc.
    for kind in ('info', 'warning', 'critical'):
        case('%s notice: its single button gives 2' % kind,
             answer(bin_probe, [kind, '47', 'CostEstimate.exe'], click(BUTTON_CANCEL), 2))

    def hidden_ok_does_nothing(window):
        h.click(window, BUTTON_OK)
        time.sleep(0.5)
        if window not in h.xdotool('search', '--onlyvisible', '--class', '^msgbox_probe\\.exe$', check=False).split():
            raise Failure('a click where the hidden ButtonOk would be closed the notice')
        h.key(window, 'Escape')
    case('info notice: no ButtonOk to click', answer(bin_probe, ['info', '47', 'a.exe'], hidden_ok_does_nothing, 2))
    # The probe turns the result into 71/72 when the owner was not disabled meanwhile
    # or not enabled again afterwards.
    case('a box disables its owner while open and gives its result',
         answer(bin_probe, ['--owner', 'confirm', '44'], press('Return'), 6))
    case('a notice with an owner: its single button gives 2',
         answer(bin_probe, ['--owner', 'info', '47', 'a.exe'], click(BUTTON_CANCEL), 2))

    # A template with one "%s" given two parameters: string 21 and a log line.
    log_folder = os.path.join(h.work, 'mismatch-log')

    def mismatch():
        shutil.rmtree(log_folder, ignore_errors=True)
        os.makedirs(log_folder)
        def read_then_escape(window):
            # Said plainly: the message could not be shown (string 21).
            texts = h.read_texts()
            if 'The message could not be shown.' not in texts:
                raise Failure('the box does not say that its message could not be shown: %s' % texts)
            h.key(window, 'Escape')
        answer(english, ['--log', 'Z:' + log_folder.replace('/', '\\'), 'confirm', '45', 'one', 'two'],
               read_then_escape, 2, shot='en-mismatch.png')()
        logs = [name for name in os.listdir(log_folder) if name.startswith('Uninstall') and name.endswith('.log')]
        if len(logs) != 1:
            raise Failure('expected one log file, found %s' % logs)
        with open(os.path.join(log_folder, logs[0]), encoding='cp1252') as f:
            text = f.read()
        line = 'id: 45, Message Box ContentRemove %s and all of its components?, Parameter num: 2'
        if line not in text:
            raise Failure('the log lacks "%s":\n%s' % (line, text))
    case('one "%s" with two parameters shows string 21 and logs id, template and count', mismatch)

    # The box destroyed with its owner, without being closed: the process ends with 0.
    def destroyed_with_owner():
        process = h.launch(bin_probe, 'destroy-owner', '53')
        try:
            h.box(process)
            code = h.finish(process)
        finally:
            h.end_left_over(process)
        if code != 0:
            raise Failure('exit code %d, expected 0 (70: ShowConfirm returned)' % code)
    case('a box destroyed with its owner ends the process with 0', destroyed_with_owner)

    # The skin cannot be loaded: the toolkit's "Error" box, then exit code 1.
    def error_box(exe, shot):
        def body():
            process = h.launch(exe, 'confirm', '53')
            try:
                window = h.find_window(process, '--name', '^Error$')
                h.screenshot(window, shot)
                h.key(window, 'Return')
                code = h.finish(process)
            finally:
                h.end_left_over(process)
            if code != 1:
                raise Failure('exit code %d, expected 1' % code)
        return body
    damaged = [
        ('missing archive', None),
        ('archive without the skin document', copy_archive_with(chinese, drop=('OvInstallMessageBox.xml',))),
        ('skin document cut in half', copy_archive_with(chinese, replace={
            'OvInstallMessageBox.xml': lambda data: data[:len(data) // 2]})),
        ('skin document with a mismatched end tag', copy_archive_with(chinese, replace={
            'OvInstallMessageBox.xml': lambda data: data.replace(b'</Window>', b'</Windo>')})),
        ('skin with an unknown control', copy_archive_with(chinese, replace={
            'OvInstallMessageBox.xml': lambda data: data.replace(b'<Control/>', b'<Gadget/>')})),
        ('not a zip archive', lambda target: open(target, 'wb').write(b'PK\x03\x04 not really an archive')),
    ]
    for index, (label, archive) in enumerate(damaged):
        exe = h.folder_with('damaged-%d' % index, 'msgbox_probe.exe', archive)
        case('%s: error box and exit code 1' % label, error_box(exe, 'error-%d.png' % index))

    # A skin lacking the named controls: the operations on them are skipped.
    lacking = h.folder_with('lacking', 'msgbox_probe.exe', copy_archive_with(chinese, replace={
        'OvInstallMessageBox.xml': without_controls('LabelContent', 'LabelIcon', 'ButtonOk', 'ButtonClose')}))
    case('skin without LabelContent, LabelIcon, ButtonOk, ButtonClose: shown, Esc gives 2',
         answer(lacking, ['info', '47', 'a.exe'], press('Escape'), 2))
    lacking_cancel = h.folder_with('lacking-cancel', 'msgbox_probe.exe', copy_archive_with(chinese, replace={
        'OvInstallMessageBox.xml': without_controls('ButtonCancel')}))
    case('notice without ButtonCancel: shown, Enter gives 6',
         answer(lacking_cancel, ['warning', '56'], press('Return'), 6))

    # Long texts: the box grows to hold them, within the screen; a short one keeps
    # the skin's size.
    long_name = ' '.join(['Brelmont Cost Estimating and Quantity Takeoff Suite 2026 Professional Edition'] * 6)
    long_path = 'C:\\Program Files (x86)\\Common Files\\Brelmont\\' + 'SharedLibraries' * 12 + '\\kvbase.dll'
    screen = (1024, 768)

    def sized(expect_grown, shot):
        def action(window):
            out = h.xdotool('getwindowgeometry', '--shell', window)
            values = dict(line.split('=', 1) for line in out.split('\n') if '=' in line)
            x, y, width, height = (int(values[k]) for k in ('X', 'Y', 'WIDTH', 'HEIGHT'))
            h.screenshot(window, shot)
            if expect_grown and not (height > 210 or width > 420) or width < 420 or height < 210:
                raise Failure('the box stayed %dx%d for a long text' % (width, height))
            if not expect_grown and (width, height) != (420, 210):
                raise Failure('a short text changed the box to %dx%d' % (width, height))
            if x < 0 or y < 0 or x + width > screen[0] or y + height > screen[1]:
                raise Failure('the box %dx%d+%d+%d is not within the screen' % (width, height, x, y))
            h.key(window, 'Escape')
        return action
    for language, exe in (('zh', bin_probe), ('en', english)):
        case('%s: a long product name in message 45 grows the box to its text' % language,
             answer(exe, ['confirm', '45', long_name], sized(True, '%s-long-45.png' % language), 2))
        case('%s: a long path without spaces in message 22 grows the box too' % language,
             answer(exe, ['confirm', '22', long_path], sized(True, '%s-long-22.png' % language), 2))
        case('%s: a short message keeps the skin\'s size' % language,
             answer(exe, ['confirm', '53'], sized(False, '%s-short-53.png' % language), 2))

    # The four kinds and the other windows' skins (with sample content) in both
    # languages, at 96 and at 144 DPI, for the eye.
    shots = [
        ('info', ['47', 'CostEstimate.exe']),
        ('warning', ['56']),
        ('confirm', ['45', 'Brelmont Cost 2026']),
        ('critical', ['22', r'C:\Program Files (x86)\Common Files\Brelmont\kvbase.dll']),
    ]
    for dpi in (96, 144):
        suffix = '' if dpi == 96 else '-%ddpi' % dpi
        case('the display at %d DPI' % dpi, lambda dpi=dpi: h.set_dpi(dpi))
        for language, exe in (('zh', bin_probe), ('en', english)):
            for kind, rest in shots:
                case('screenshot %s %s%s' % (language, kind, suffix),
                     answer(exe, [kind, *rest], press('Escape'), 2, shot='%s-%s%s.png' % (language, kind, suffix)))
        for language, archive in (('zh', 'OvInstallRes.zip'), ('en', 'OvInstallResEn.zip')):
            if dpi == 96:
                case('archive %s holds the skins, controls, pictures and strings' % archive,
                     lambda archive=archive: check_archive(os.path.join(h.args.bin, archive)))
            for skin in ('OvUninstallMain', 'OvUninstallProcess', 'OvUninstallComplete'):
                case('screenshot %s %s%s' % (language, skin, suffix),
                     answer(skin_probe, [archive, skin + '.xml'], press('Escape'), 0,
                            shot='%s-%s%s.png' % (language, skin, suffix)))
    h.set_dpi(96)
    h.unregister_english()
    return results


def write_xml(path, results, seconds):
    failed = sum(1 for _, failure, _ in results if failure)
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<testsuites tests="%d" failures="%d" disabled="0" errors="0" time="%.3f" name="AllTests">'
             % (len(results), failed, seconds),
             '  <testsuite name="MessageBoxGui" tests="%d" failures="%d" disabled="0" errors="0" time="%.3f">'
             % (len(results), failed, seconds)]
    for name, failure, duration in results:
        lines.append('    <testcase name=%s status="run" result="completed" time="%.3f" classname="MessageBoxGui">'
                     % (quoteattr(name), duration))
        if failure:
            lines.append('      <failure message=%s type=""/>' % quoteattr(failure))
        lines.append('    </testcase>')
    lines += ['  </testsuite>', '</testsuites>']
    with open(path, 'w') as f:
        f.write('\n'.join(lines) + '\n')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--bin', required=True)
    parser.add_argument('--wine-run', required=True)
    parser.add_argument('--prefix', required=True)
    parser.add_argument('--work', required=True)
    parser.add_argument('--shots', required=True)
    parser.add_argument('--xml', required=True)
    args = parser.parse_args()
    h = Harness(args)
    started = time.monotonic()
    results = []
    try:
        h.start()
        results = run_cases(h)
    except Exception as error:
        results.append(('harness', '%s\n%s' % (error, traceback.format_exc()), 0.0))
    finally:
        try:
            h.stop()
        except Exception as error:
            results.append(('harness stop', str(error), 0.0))
    write_xml(args.xml, results, time.monotonic() - started)
    failed = [name for name, failure, _ in results if failure]
    print('%d cases, %d failed%s' % (len(results), len(failed), (': ' + '; '.join(failed)) if failed else ''))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
