"""One Wine prefix of the build and the programs run in it.

Wine's output always goes to files: its background services inherit pipes and
keep a reader waiting for ever.
"""
import os
import subprocess
import tempfile
import time


class WineBox:
    def __init__(self, top, prefix, display=None, locale='C.UTF-8', locpath=None):
        self.top = top
        self.prefix = prefix
        self.run_script = os.path.join(top, 'cmake', 'wine-run.sh')
        self.logs = prefix + '.logs'
        os.makedirs(self.logs, exist_ok=True)
        self.env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG=os.environ.get('OV_E2E_WINEDEBUG', '-all'), LANG=locale,
                        LC_ALL=locale)
        if locpath:
            self.env['LOCPATH'] = locpath
        if display is not None:
            self.env['DISPLAY'] = display
        else:
            self.env.pop('DISPLAY', None)

    def set_locale(self, locale):
        self.env['LANG'] = self.env['LC_ALL'] = locale

    def init(self):
        self._script('--init')

    def stop(self):
        self._script('--stop')

    def _script(self, *args):
        with open(os.path.join(self.logs, 'e2e-script.log'), 'ab') as out:
            subprocess.run([self.run_script, *args], env=self.env, stdout=out, stderr=out,
                           stdin=subprocess.DEVNULL, check=True)

    def unix_path(self, windows_path):
        """C:\\a\\b -> <prefix>/drive_c/a/b"""
        drive, rest = windows_path[0].lower(), windows_path[3:]
        return os.path.join(self.prefix, 'drive_' + drive, *rest.split('\\'))

    @staticmethod
    def z_path(unix_path):
        return 'Z:' + os.path.abspath(unix_path).replace('/', '\\')

    def start(self, program, *args, output=None):
        """Starts `program` (a Windows or Z: path) under wine; a Popen."""
        if output is None:
            fd, output = tempfile.mkstemp(prefix='run.', dir=self.logs)
            os.close(fd)
        out = open(output, 'wb')
        process = subprocess.Popen(['wine', program, *args], env=self.env, stdout=out, stderr=out,
                                   stdin=subprocess.DEVNULL)
        process.output_path = output
        out.close()
        return process

    def run(self, program, *args, timeout=120):
        """Runs `program` and waits; (exit code, output text)."""
        process = self.start(program, *args)
        try:
            code = process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            code = -1
        with open(process.output_path, 'rb') as f:
            text = f.read().decode('utf-8', 'replace')
        os.unlink(process.output_path)
        return code, text

    def regedit(self, reg_file):
        code, text = self.run('C:\\windows\\syswow64\\regedit.exe', '/S', self.z_path(reg_file))
        if code != 0:
            raise RuntimeError('regedit failed: ' + text)

    def reg_query(self, key, view32=True, recursive=True):
        """The lines `reg query KEY [/s]` prints, or None when the key is missing."""
        reg = 'C:\\windows\\syswow64\\reg.exe' if view32 else 'C:\\windows\\system32\\reg.exe'
        code, text = self.run(reg, 'query', key, *(['/s'] if recursive else []))
        if code != 0:
            return None
        return [line.rstrip() for line in text.replace('\r', '').split('\n') if line.strip()]

    def set_dpi(self, dpi):
        """The display's DPI as Wine tells it to programs started from now on."""
        self.reg_add('HKCU\\Control Panel\\Desktop', 'LogPixels', str(dpi), 'REG_DWORD', view32=False)

    def reg_add(self, key, name, value, kind='REG_SZ', view32=True):
        reg = 'C:\\windows\\syswow64\\reg.exe' if view32 else 'C:\\windows\\system32\\reg.exe'
        code, text = self.run(reg, 'add', key, '/v', name, '/t', kind, '/d', value, '/f')
        if code != 0:
            raise RuntimeError('reg add failed: ' + text)


def wait_until(predicate, seconds, step=0.2):
    """True once predicate() is true, False after `seconds`."""
    end = time.monotonic() + seconds
    while True:
        if predicate():
            return True
        if time.monotonic() >= end:
            return False
        time.sleep(step)
