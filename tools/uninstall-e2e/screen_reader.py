"""A screen reader's view of the program's windows: msaa_reader.exe, run in the same
Wine prefix, reads them back through Microsoft Active Accessibility as any screen
reader does, from a process of its own."""
import json
import os


class ReaderError(Exception):
    pass


class ScreenReader:
    def __init__(self, box, bin_folder):
        self.box = box
        self.exe = box.z_path(os.path.join(bin_folder, 'msaa_reader.exe'))

    def _run(self, *args):
        code, text = self.box.run(self.exe, *args, timeout=60)
        lines = [json.loads(line) for line in text.split('\n') if line.strip().startswith('{')]
        return code, lines

    def read(self, *classes):
        """The visible windows of these window classes: a list of {window, title, rect,
        elements: [{id, role, name, value, description, action, state, location}],
        focus}. Empty when no such window is shown."""
        code, lines = self._run('dump', *classes)
        if code == 2:
            return []
        if code != 0:
            raise ReaderError(f'msaa_reader dump {" ".join(classes)} ended with {code}: {lines}')
        return _windows(lines)

    def plain(self):
        """A plain Win32 dialog of the reader's own, read the same way."""
        code, lines = self._run('plain')
        if code != 0:
            raise ReaderError(f'msaa_reader plain ended with {code}: {lines}')
        return _windows(lines)

    def do(self, window_class, child):
        """The default action of a child (its id), as a reader's "activate" does."""
        code, _ = self._run('do', window_class, str(child))
        if code != 0:
            raise ReaderError(f'msaa_reader do {window_class} {child} ended with {code}')

    def focus(self, window_class, child):
        code, _ = self._run('focus', window_class, str(child))
        if code != 0:
            raise ReaderError(f'msaa_reader focus {window_class} {child} ended with {code}')


def _windows(lines):
    windows = []
    for line in lines:
        if 'window' in line:
            windows.append(dict(line, elements=[], focus=None))
        elif 'focus' in line and windows:
            windows[-1]['focus'] = line['focus']
        elif windows:
            windows[-1]['elements'].append(line)
    return windows


def find(window, role=None, name=None):
    """The window's elements of that role and name (either may be left out)."""
    return [e for e in window['elements'] if e['id'] != 0 and (role is None or e['role'] == role)
            and (name is None or e['name'] == name)]


def describe(window):
    """One line per element, for failure messages."""
    return '; '.join(f"{e['id']}:{e['role']}:{e['name']!r}:{e['value']!r}:{','.join(e['state'])}"
                     for e in window['elements'])
