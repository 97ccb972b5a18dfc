"""The sample products of samples/uninstaller laid out in a Wine prefix of our own
as their installer leaves them, and a picture of what of them is there."""
import os
import re
import shutil
import xml.etree.ElementTree as ET

import entry_kinds

PROGRAM_ROOTS = ['C:\\Program Files (x86)\\Brelmont', 'C:\\Program Files\\Brelmont', 'C:\\ProgramData\\Brelmont']
DESKTOP = 'C:\\users\\Public\\Desktop'
UNINSTALL = 'HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\'
SHARED_DLLS = 'HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs'
ENVIRONMENT = 'HKLM\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment'


class Product:
    def __init__(self, key, record):
        self.key = key
        self.record = record                      # Windows path of the record
        self.folder = record[:record.rfind('\\') + 1]
        self.uninstaller = self.folder + key + '.exe'


# The uninstaller's steps whose entries name one file or folder, as their data.
PATH_STEPS = ('Files', 'Shortcuts', 'Folders')


def _record_entries(data, is_xml):
    """(path, step) of the file-system entries a record names."""
    entries = []
    if is_xml:
        for element in ET.fromstring(data).iter():
            step = entry_kinds.step_of(element.tag)
            if step in PATH_STEPS and element.text:
                entries.append((element.text.strip(), step))
        return entries
    for line in data.decode('latin-1').replace('\r', '').split('\n'):
        if '=' not in line or line.startswith('['):
            continue
        path, kind = line.split('=', 1)
        step = entry_kinds.step_of(kind)
        if step in PATH_STEPS:
            entries.append((path, step))
    return entries


class SampleInstall:
    def __init__(self, box, samples, dist):
        self.box = box
        self.samples = samples
        self.dist = dist
        self.products = {}
        drive_c = os.path.join(samples, 'drive_c')
        for folder, _, files in os.walk(drive_c):
            for name in files:
                if name == 'SharedComponents.isu' or not re.search(r'\.(isu|xml)$', name):
                    continue
                rel = os.path.relpath(os.path.join(folder, name), drive_c)
                key = os.path.splitext(name)[0]
                self.products[key] = Product(key, 'C:\\' + rel.replace('/', '\\'))

    def _make_file(self, windows_path, data=b'sample\r\n'):
        path = self.box.unix_path(windows_path)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if not os.path.exists(path):
            with open(path, 'wb') as f:
                f.write(data)

    def _resource_archive(self, key):
        text = open(os.path.join(self.samples, 'products.reg'), encoding='latin-1').read()
        section = re.search(r'\[HKEY_LOCAL_MACHINE\\[^\]]*\\Uninstall\\' + re.escape(key) + r'\](.*?)(\n\[|\Z)',
                            text, re.S)
        match = section and re.search(r'"Res"="([^"]*)"', section.group(1))
        return match.group(1) if match else 'OvInstallRes.zip'

    def lay_down(self, archive_for=None):
        """Files, records, programs, uninstallers and registry. `archive_for` maps a
        product key to the dist archive to copy under the product's archive name."""
        self.remove()
        drive_c = os.path.join(self.samples, 'drive_c')
        for folder, _, files in os.walk(drive_c):
            for name in files:
                source = os.path.join(folder, name)
                rel = os.path.relpath(source, drive_c)
                target = os.path.join(self.box.prefix, 'drive_c', rel)
                os.makedirs(os.path.dirname(target), exist_ok=True)
                shutil.copyfile(source, target)
                if re.search(r'\.(isu|xml)$', name) and 'Brelmont' in rel:
                    data = open(source, 'rb').read()
                    for path, step in _record_entries(data, name.endswith('.xml')):
                        if step == 'Folders':
                            os.makedirs(self.box.unix_path(path), exist_ok=True)
                        else:
                            self._make_file(path)
        stand_in = os.path.join(self.dist, 'stand-in-program.exe')
        for line in open(os.path.join(self.samples, 'programs.txt'), encoding='latin-1'):
            line = line.strip()
            if line:
                target = self.box.unix_path(line)
                os.makedirs(os.path.dirname(target), exist_ok=True)
                shutil.copyfile(stand_in, target)
        for key, product in self.products.items():
            shutil.copyfile(os.path.join(self.dist, 'Uninstall.exe'), self.box.unix_path(product.uninstaller))
            archive = (archive_for or {}).get(key, 'OvInstallRes.zip')
            shutil.copyfile(os.path.join(self.dist, archive),
                            self.box.unix_path(product.folder + self._resource_archive(key)))
            self._make_file(product.folder + 'Install.pic', b'installer picture\r\n')
        self.box.regedit(os.path.join(self.samples, 'products.reg'))

    def remove(self):
        """Takes every trace of the samples out of the prefix again."""
        self.box.regedit(os.path.join(self.samples, 'remove-products.reg'))
        for root in PROGRAM_ROOTS + ['C:\\Program Files (x86)\\Brelmont Installation Information']:
            shutil.rmtree(self.box.unix_path(root), ignore_errors=True)
        desktop = self.box.unix_path(DESKTOP)
        for name in os.listdir(desktop) if os.path.isdir(desktop) else []:
            if name.startswith('Brelmont'):
                os.unlink(os.path.join(desktop, name))

    def exists(self, windows_path):
        return os.path.exists(self.box.unix_path(windows_path))

    def files(self):
        """Every sample file and folder in the prefix, as Windows paths."""
        found = []
        for root in PROGRAM_ROOTS + ['C:\\Program Files (x86)\\Brelmont Installation Information']:
            base = self.box.unix_path(root)
            if not os.path.isdir(base):
                continue
            found.append(root + '\\')
            for folder, dirs, files in os.walk(base):
                dirs.sort()
                rel = os.path.relpath(folder, base)
                prefix = root if rel == '.' else root + '\\' + rel.replace('/', '\\')
                found += [prefix + '\\' + d + '\\' for d in dirs]
                found += [prefix + '\\' + f for f in sorted(files)]
        desktop = self.box.unix_path(DESKTOP)
        found += [DESKTOP + '\\' + n for n in sorted(os.listdir(desktop)) if n.startswith('Brelmont')] \
            if os.path.isdir(desktop) else []
        return sorted(set(found))

    def registry(self):
        """Lines describing the samples' registry state (32-bit view)."""
        lines = []
        for key in sorted(self.products):
            found = self.box.reg_query(UNINSTALL + key)
            lines.append(f'{UNINSTALL}{key}: ' + ('present' if found else 'missing'))
        for key in ('HKLM\\Software\\Brelmont\\Takeoff 2026', 'HKLM\\Software\\Brelmont\\Takeoff 2026\\Recent'):
            found = self.box.reg_query(key, recursive=False)
            lines.append(key + ': ' + ('present' if found is not None else 'missing'))
            lines += ['    ' + line.strip() for line in found or [] if 'REG_' in line]
        for line in self.box.reg_query(SHARED_DLLS) or []:
            if 'Brelmont' in line and 'REG_' in line:
                lines.append('SharedDLLs: ' + line.strip())
        env = [l.strip() for l in self.box.reg_query(ENVIRONMENT) or [] if l.strip().startswith('BRELMONT_')]
        lines += ['Environment: ' + l for l in env] or ['Environment: BRELMONT_TOOLS missing']
        return lines

    def ini_text(self, windows_path='C:\\ProgramData\\Brelmont\\takeoff.ini'):
        path = self.box.unix_path(windows_path)
        if not os.path.exists(path):
            return None
        data = open(path, 'rb').read()
        if data.startswith(b'\xff\xfe'):
            return data[2:].decode('utf-16-le')
        return data.decode('gbk', 'replace')
