"""Starts the real uninstaller of a sample product on the virtual display and
finds its windows: the main window and the completion window carry the product's
display name, the progress window and the message boxes too."""
import time

from winebox import wait_until

CHECKBOX_BORDER = (0x5A, 0x7F, 0xAE)
# Window sizes of the skins.
MAIN_SIZE, PROGRESS_SIZE, COMPLETE_SIZE = (540, 420), (540, 380), (540, 300)


class UninstallerRun:
    def __init__(self, box, display, product, *args):
        self.box = box
        self.display = display
        self.product = product
        self.before = set(display.xdotool('search', '--onlyvisible', '--name', '.*').split())
        # The program's windows other than message boxes, once found.
        self.known = set()
        self.process = box.start(product.uninstaller, *args)

    def exit_code(self, seconds=60):
        try:
            return self.process.wait(timeout=seconds)
        except Exception:
            return None

    def ended(self):
        return self.process.poll() is not None

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def window(self, title, seconds=30):
        found = self.display.wait_window(title, seconds)
        if found:
            self.known.add(found)
        return found

    def window_sized(self, title, size, seconds=30):
        """The visible window titled `title` with the (width, height) its skin gives:
        the main, progress and completion windows share the product's name."""
        found = []

        def look():
            for window in self.display.windows_named(title):
                try:
                    if self.display.geometry(window)[2:] == size:
                        found[:] = [window]
                        return True
                except Exception:
                    pass
            return False

        if not wait_until(look, seconds, 0.1):
            return None
        self.display.park_pointer()
        self.known.add(found[0])
        return found[0]

    def visible(self):
        return self.display.xdotool('search', '--onlyvisible', '--name', '.*').split()

    def new_box(self, seconds=20):
        """A message box: a visible window that was not there at the start and is
        none of the program's other windows found so far (the boxes carry the
        product's name as their title, as the other windows do)."""
        found = []

        def look():
            found[:] = [w for w in self.visible()
                        if w not in self.before and w not in self.known and self._is_real(w)]
            return bool(found)

        if not wait_until(look, seconds):
            return None
        self.display.park_pointer()
        time.sleep(0.5)
        return found[-1]

    def answer(self, box, *keys):
        """Presses keys on a message box and waits until it is gone (Wine reuses
        window ids, so a closed box must not be taken for the next one)."""
        self.display.key(box, *keys)
        wait_until(lambda: box not in self.visible(), 10)

    def click_box(self, box, x, y):
        self.display.click(box, x, y)
        wait_until(lambda: box not in self.visible(), 10)

    def _is_real(self, window):
        try:
            _, _, width, height = self.display.geometry(window)
        except Exception:
            return False
        return width > 50 and height > 50

    def checkboxes(self, window, dpi=96):
        """Centres of the tree's check boxes, top to bottom (the tree lies between
        the prompt and the button row of the main window's skin), at the window's DPI."""
        from display import find_squares
        width, height, data = self.display.pixels(window)
        size, top, bottom = (scaled(v, dpi) for v in (15, 80, 360))
        squares = find_squares(width, height, data, CHECKBOX_BORDER, size, area=(0, top, width, bottom))
        return [(x + size // 2, y + size // 2) for x, y in sorted(squares, key=lambda p: (p[1], p[0]))]


def scaled(value, dpi):
    """A skin size (pixels at 96 DPI) at dpi, rounded as the toolkit rounds."""
    return int(value * dpi / 96 + 0.5)


def scaled_size(size, dpi):
    return tuple(scaled(v, dpi) for v in size)
