"""A virtual display of our own (Xvfb on a free display number) and the person in
front of it: windows found by title, keys, clicks and screenshots."""
import os
import subprocess
import tempfile
import time


class VirtualDisplay:
    def __init__(self, logs, size='1024x768x24'):
        self.logs = logs
        self.size = size
        os.makedirs(logs, exist_ok=True)
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(['Xvfb', '-displayfd', str(write_end), '-screen', '0', size, '-nolisten', 'tcp'],
                                       pass_fds=(write_end,), stdin=subprocess.DEVNULL,
                                       stdout=open(os.path.join(logs, 'xvfb.log'), 'wb'), stderr=subprocess.STDOUT)
        os.close(write_end)
        number = b''
        with os.fdopen(read_end, 'rb') as reader:
            while not number.endswith(b'\n'):
                chunk = reader.read(1)
                if not chunk:
                    break
                number += chunk
        if not number.strip():
            self.server.kill()
            raise RuntimeError('Xvfb did not report a display')
        self.name = ':' + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.name)

    def close(self):
        self.server.terminate()
        try:
            self.server.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.server.kill()

    def xdotool(self, *args):
        result = subprocess.run(['xdotool', *args], env=self.env, capture_output=True, text=True,
                                stdin=subprocess.DEVNULL)
        return result.stdout.strip()

    def top_windows(self):
        """Ids of every window on the screen, mapped or not: Wine's desktop and its
        programs have some as long as any of them runs."""
        result = subprocess.run(['xwininfo', '-root', '-children'], env=self.env, capture_output=True, text=True,
                                stdin=subprocess.DEVNULL)
        return [line.split()[0] for line in result.stdout.split('\n') if line.strip().startswith('0x')]

    def windows_named(self, title):
        """Ids of the visible windows whose title is exactly `title`."""
        out = self.xdotool('search', '--onlyvisible', '--name', '^' + _regex(title) + '$')
        return [w for w in out.split() if w]

    def wait_window(self, title, seconds=30):
        """A window titled `title` that is still there, with a size, half a second
        after it was seen: Wine may replace a new window's X window while it sets
        the window up."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            found = self.windows_named(title)
            if found:
                time.sleep(0.5)  # let it settle and paint
                again = [w for w in self.windows_named(title) if w in found and self._has_geometry(w)]
                if again:
                    self.park_pointer()
                    return again[-1]
                continue
            time.sleep(0.2)
        return None

    def _has_geometry(self, window):
        try:
            self.geometry(window)
            return True
        except (KeyError, ValueError):
            return False

    def geometry(self, window):
        out = self.xdotool('getwindowgeometry', '--shell', window)
        values = dict(line.split('=', 1) for line in out.split('\n') if '=' in line)
        return int(values['X']), int(values['Y']), int(values['WIDTH']), int(values['HEIGHT'])

    def key(self, window, *keys):
        self.xdotool('windowfocus', window)
        time.sleep(0.2)
        self.xdotool('key', '--window', window, *keys)
        time.sleep(0.4)

    def key_unfocused(self, window, *keys):
        """Keys at the window without giving it the focus first: Wine hands them to
        whichever of its windows is active, so they reach this one only if it is."""
        self.xdotool('key', '--window', window, *keys)
        time.sleep(0.4)

    def click(self, window, x, y):
        """A left click at (x, y) inside the window."""
        self.xdotool('mousemove', '--window', window, str(x), str(y))
        time.sleep(0.2)
        self.xdotool('click', '1')
        time.sleep(0.4)

    def drag(self, window, x, y, dx, dy, steps=4):
        """Presses the left button at (x, y) inside the window, moves the mouse by
        (dx, dy) in a few steps and lets go, as a person drags."""
        self.xdotool('mousemove', '--window', window, str(x), str(y))
        time.sleep(0.2)
        self.xdotool('mousedown', '1')
        time.sleep(0.2)
        for _ in range(steps):
            self.xdotool('mousemove_relative', '--', str(dx // steps), str(dy // steps))
            time.sleep(0.1)
        self.xdotool('mouseup', '1')
        time.sleep(0.4)

    def title(self, window):
        """The window's title as the taskbar reads it (_NET_WM_NAME, UTF-8)."""
        out = subprocess.run(['xprop', '-id', window, '-notype', '_NET_WM_NAME'], env=self.env, capture_output=True,
                             stdin=subprocess.DEVNULL).stdout.decode('utf-8', 'replace').strip()
        if '=' not in out:
            return None
        value = out.split('=', 1)[1].strip()
        return value[1:-1] if value.startswith('"') else value

    def icons(self, window):
        """The window's icons as the taskbar reads them (_NET_WM_ICON): {(width,
        height): [ARGB pixel, ...]} row by row."""
        out = subprocess.run(['xprop', '-id', window, '-notype', '32c', '_NET_WM_ICON'], env=self.env,
                             capture_output=True, text=True, stdin=subprocess.DEVNULL).stdout
        if '=' not in out:
            return {}
        values = [int(v) for v in out.split('=', 1)[1].replace(',', ' ').split()]
        icons = {}
        while len(values) >= 2:
            width, height = values[0], values[1]
            icons[(width, height)] = values[2:2 + width * height]
            values = values[2 + width * height:]
        return icons

    def park_pointer(self):
        """The pointer to the screen's bottom-left corner, away from every window:
        resting on a control it shows that control's tooltip, and Xvfb puts it back
        in the middle of the screen, where the boxes show their text, whenever its
        last client has gone (so after each program, once Wine's desktop ended)."""
        width, height = (int(v) for v in self.size.split('x')[:2])
        self.xdotool('mousemove', '0', str(height - 1))

    def screenshot(self, path, window=None):
        """The screen, or the part of it a window covers, as a person sees it: what
        lies over the window (a tooltip) is in the picture, where a picture of the
        window alone would have it black."""
        args = ['import', '-window', 'root']
        if window:
            x, y, width, height = self.geometry(window)
            args += ['-crop', f'{width}x{height}+{x}+{y}', '+repage']
        args.append(path)
        subprocess.run(args, env=self.env, check=True, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return path

    def pixels(self, window):
        """(width, height, rgb bytes) of the window's current picture."""
        fd, path = tempfile.mkstemp(suffix='.rgb')
        os.close(fd)
        try:
            x, y, width, height = self.geometry(window)
            subprocess.run(['import', '-window', window, '-depth', '8', 'rgb:' + path], env=self.env, check=True,
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            data = open(path, 'rb').read()
            return width, len(data) // (3 * width), data
        finally:
            os.unlink(path)


def black_band(width, height, data, length=100):
    """The first row holding `length` pure black pixels side by side, or None: a part
    of a window that nothing painted, or that another window covers."""
    run_of = b'\x00' * (3 * length)
    for y in range(height):
        row = data[y * width * 3:(y + 1) * width * 3]
        start = row.find(run_of)
        while start >= 0 and start % 3:
            start = row.find(run_of, start + 1)
        if start >= 0:
            return y
    return None


def _regex(text):
    return ''.join('\\' + c if c in '.^$*+?()[]{}|\\' else c for c in text)


def find_squares(width, height, data, border, size=15, area=None):
    """Top-left corners of size x size squares outlined in the colour `border`
    (r, g, b), top to bottom; within area (x0, y0, x1, y1) when given."""
    x0, y0, x1, y1 = area or (0, 0, width, height)

    def at(x, y):
        i = (y * width + x) * 3
        return tuple(data[i:i + 3])

    found = []
    for y in range(y0, min(y1, height - size)):
        for x in range(x0, min(x1, width - size)):
            if at(x, y) != border:
                continue
            if all(at(x + d, y) == border and at(x, y + d) == border and
                   at(x + size - 1, y + d) == border and at(x + d, y + size - 1) == border
                   for d in range(0, size, 2)):
                if not any(abs(fx - x) < size and abs(fy - y) < size for fx, fy in found):
                    found.append((x, y))
    return found


class MapWatcher:
    """Every window mapped on the display while it watches (xev on the root window's
    substructure). It proves itself first: a window of its own, mapped and closed,
    must be seen."""

    def __init__(self, display):
        self.display = display
        fd, self.path = tempfile.mkstemp(prefix='maps.', suffix='.log', dir=display.logs)
        os.close(fd)
        self.process = subprocess.Popen(['stdbuf', '-oL', 'xev', '-root', '-event', 'substructure'],
                                        env=display.env, stdin=subprocess.DEVNULL,
                                        stdout=open(self.path, 'wb'), stderr=subprocess.DEVNULL)
        time.sleep(0.5)
        probe = subprocess.Popen(['xev', '-geometry', '20x20+0+0', '-name', 'map-watcher-probe'], env=display.env,
                                 stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        seen = False
        end = time.monotonic() + 10
        while time.monotonic() < end and not seen:
            time.sleep(0.2)
            seen = bool(self.mapped())
        probe.terminate()
        probe.wait()
        if not seen:
            self.stop()
            raise RuntimeError('the map watcher did not see a window of its own')
        time.sleep(0.3)
        self.start = len(self.mapped())

    def mapped(self):
        """Ids of the windows mapped so far, in order (the watcher's own probe first)."""
        with open(self.path, errors='replace') as f:
            lines = f.read().split('\n')
        found = []
        for i, line in enumerate(lines):
            if line.startswith('MapNotify event') and i + 1 < len(lines):
                words = lines[i + 1].replace(',', ' ').split()
                if 'window' in words:
                    found.append(words[words.index('window') + 1])
        return found

    def mapped_since_start(self):
        return self.mapped()[self.start:]

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait()
        os.unlink(self.path)
