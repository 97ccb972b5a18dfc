"""The kinds of entry an install record holds, read from the uninstaller's own table
(uninstaller/records/entry-kinds.tsv, which its build turns into C++), so that the
records these tools write and read use the uninstaller's vocabulary."""
import os

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'uninstaller', 'records',
                     'entry-kinds.tsv')
COLUMNS = ('kind', 'step', 'match', 'separator', 'fields', 'path', 'views', 'advance', 'repeat')


class Kind:
    def __init__(self, cells):
        row = dict(zip(COLUMNS, cells))
        self.name = row['kind']
        self.step = row['step']
        self.contained = row['match'] == 'contained'
        self.separator = '' if row['separator'] == '-' else chr(int(row['separator'][2:], 16))
        fields = row['fields']
        self.exact = fields.startswith('=')
        self.fields = 0 if fields == 'list' else int(fields.lstrip('='))
        self.path = None if row['path'] == '-' else int(row['path'])
        self.views = row['views']
        self.advance = row['advance']
        self.repeat = row['repeat']

    def fits(self, count):
        if self.fields == 0:
            return True
        return count == self.fields if self.exact else count >= self.fields


def _load():
    kinds = []
    with open(TABLE, encoding='utf-8') as table:
        for line in table:
            line = line.rstrip('\r\n')
            if not line or line.startswith('#'):
                continue
            cells = line.split('\t')
            if len(cells) != len(COLUMNS):
                raise ValueError(f'{TABLE}: {len(cells)} columns in: {line}')
            kinds.append(Kind(cells))
    return kinds


KINDS = _load()


def find(kind):
    """The row for an entry's kind text, ignoring case: one equal to all of it first,
    then one it contains (FileCopy3); None for kinds no step handles."""
    upper = kind.upper()
    for row in KINDS:
        if not row.contained and row.name.upper() == upper:
            return row
    for row in KINDS:
        if row.contained and row.name.upper() in upper:
            return row
    return None


def entry(kind, *fields):
    """One record entry as the installer writes it: the fields joined by the kind's
    separator, '=', and the kind (which may carry more, as FileCopy3 does)."""
    row = find(kind)
    if row is None:
        raise ValueError(f'no entry kind {kind}')
    if not row.fits(len(fields)):
        raise ValueError(f'{len(fields)} fields do not fit {kind}')
    return row.separator.join(fields) + '=' + kind


def step_of(kind):
    """The uninstaller's step for an entry's kind text, or None."""
    row = find(kind)
    return row.step if row else None
