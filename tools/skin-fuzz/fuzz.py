#!/usr/bin/env python3
"""Fuzzes the skin reader: damages seed files (archives, skin documents, pictures)
at random and feeds them in batches to the harness (skin-fuzz.exe or
skin-fuzz-checked.exe) under Wine, noting every input that crashes or hangs it.

  fuzz.py --harness BIN/skin-fuzz.exe --prefix PREFIX --seeds DIR [--seeds DIR...]
          --work DIR [--count N] [--seed S] [--batch B] [--timeout SECONDS]
          [--locale zh_CN.UTF-8 --locpath DIR]

Inputs that crashed or hung are copied to WORK/findings/ with the reason in the
name; a summary line per kind of seed goes to standard output (how many inputs, how
many of them the harness took whole, how many crashed or hung it). PREFIX is a Wine
prefix of its own (created on first use through cmake/wine-run.sh)."""
import argparse
import os
import random
import shutil
import struct
import subprocess
import sys
import zlib

TOP = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
WINE_RUN = os.path.join(TOP, 'cmake', 'wine-run.sh')

INTERESTING32 = [0, 1, 0x7f, 0x80, 0xff, 0x7fff, 0x8000, 0xffff, 0x7fffffff, 0x80000000, 0xffffffff,
                 0xffffffe2, 0x10000000, 8192, 100000]


def put32(data, at, value, big=False):
    if at + 4 <= len(data):
        data[at:at + 4] = struct.pack('>I' if big else '<I', value & 0xffffffff)


def png_chunks(data):
    at, chunks = 8, []
    while at + 12 <= len(data):
        length = struct.unpack('>I', bytes(data[at:at + 4]))[0]
        if at + 12 + length > len(data):
            break
        chunks.append((at, length))
        at += 12 + length
    return chunks


def fix_png_crcs(data):
    """Mutations of a PNG that keep every checksum right reach past the chunk checks."""
    for at, length in png_chunks(data):
        body = bytes(data[at + 4:at + 8 + length])
        data[at + 8 + length:at + 12 + length] = struct.pack('>I', zlib.crc32(body))
    return data


def mutate_bytes(rng, data):
    data = bytearray(data)
    for _ in range(rng.randint(1, 8)):
        if not data:
            break
        kind = rng.randrange(7)
        at = rng.randrange(len(data))
        if kind == 0:
            data[at] ^= 1 << rng.randrange(8)
        elif kind == 1:
            data[at] = rng.choice([0, 0xff, 0x7f, 0x80, rng.randrange(256)])
        elif kind == 2:
            put32(data, at, rng.choice(INTERESTING32), big=rng.random() < 0.5)
        elif kind == 3:
            del data[at:at + rng.randint(1, 64)]
        elif kind == 4:
            data[at:at] = bytes(rng.randrange(256) for _ in range(rng.randint(1, 64)))
        elif kind == 5:
            del data[rng.randint(at, len(data)):]
        else:
            end = min(len(data), at + rng.randint(1, 256))
            data[at:at] = data[at:end] * rng.randint(1, 8)
    return bytes(data)


def mutate_png(rng, data):
    data = bytearray(mutate_bytes(rng, data) if rng.random() < 0.3 else data)
    chunks = png_chunks(data)
    if chunks and rng.random() < 0.7:
        at, length = rng.choice(chunks)
        if chunks[0][0] == at and rng.random() < 0.6:  # the header's fields
            field = rng.choice([8, 12, 16, 17, 18, 19, 20])
            if field in (8, 12):
                put32(data, at + field, rng.choice(INTERESTING32 + [rng.randrange(1, 20000)]), big=True)
            else:
                data[at + field] = rng.randrange(256) if rng.random() < 0.5 else rng.choice([0, 1, 2, 3, 4, 6, 8, 16])
        elif length:
            body = at + 8
            for _ in range(rng.randint(1, 4)):
                data[body + rng.randrange(length)] = rng.randrange(256)
    if rng.random() < 0.2:  # a chunk cut short, or the image data recompressed wrong
        idat = [c for c in chunks if bytes(data[c[0] + 4:c[0] + 8]) == b'IDAT']
        if idat:
            at, length = idat[0]
            try:
                raw = zlib.decompress(bytes(data[at + 8:at + 8 + length]))
                raw = mutate_bytes(rng, raw)
                new = zlib.compress(raw)
                data[at:at + 12 + length] = struct.pack('>I', len(new)) + b'IDAT' + new + b'\0\0\0\0'
            except zlib.error:
                pass
    return bytes(fix_png_crcs(data) if rng.random() < 0.8 else data)


def mutate_bmp(rng, data):
    data = bytearray(data)
    for _ in range(rng.randint(1, 3)):
        field = rng.choice([2, 10, 14, 18, 22, 26, 28, 30, 34, 46, 50])
        if field in (26, 28):
            if field + 2 <= len(data):
                data[field:field + 2] = struct.pack('<H', rng.choice([0, 1, 2, 4, 8, 16, 24, 32, 64, 0xffff]))
        else:
            put32(data, field, rng.choice(INTERESTING32 + [rng.randrange(1, 70000), -rng.randrange(1, 70000)]))
    if rng.random() < 0.5:
        del data[rng.randint(14, len(data)):]
    return bytes(data) if rng.random() < 0.7 else mutate_bytes(rng, bytes(data))


def zip_records(data):
    records, at = [], 0
    while True:
        at = data.find(b'PK', at)
        if at < 0:
            return records
        records.append(at)
        at += 2


def mutate_zip(rng, data):
    data = bytearray(data)
    records = zip_records(bytes(data))
    for _ in range(rng.randint(1, 4)):
        if not records:
            break
        at = rng.choice(records)
        signature = bytes(data[at:at + 4])
        if signature == b'PK\x01\x02':
            field = rng.choice([16, 20, 24, 28, 30, 32, 42])
        elif signature == b'PK\x03\x04':
            field = rng.choice([8, 14, 18, 22, 26, 28])
        elif signature == b'PK\x05\x06':
            field = rng.choice([8, 10, 12, 16, 20])
        else:
            continue
        put32(data, at + field, rng.choice(INTERESTING32 + [rng.randrange(0, len(data) + 64)]))
    return bytes(data) if rng.random() < 0.8 else mutate_bytes(rng, bytes(data))


def mutate_xml(rng, data):
    text = data
    choices = [
        lambda t: t.replace(b'"', b'', 1),
        lambda t: t.replace(b'/>', b'>', 1),
        lambda t: t.replace(b'>', b' a="1" a="1">', 1),
        lambda t: t.replace(b'>', b' ' + b' '.join(b'a%d="%d"' % (i, i) for i in range(rng.choice([10, 1000, 20000]))) + b'>', 1),
        lambda t: t.replace(b'<Window', b'<Window' + b'<a>' * rng.choice([10, 199, 200, 201, 5000]), 1),
        lambda t: t + b'<a>' * rng.randint(1, 50000),
        lambda t: t.replace(b'=', b'="&#x' + b'F' * rng.randint(1, 12) + b';"', 1),
        lambda t: t.replace(b'value="', b'value="' + b'&amp;' * rng.randint(1, 30000), 1),
        lambda t: t[:rng.randrange(len(t) + 1)],
        lambda t: b'\xff\xfe' + t.decode('utf-8', 'replace').encode('utf-16-le')[:rng.randrange(2 * len(t) + 2)],
        lambda t: t.replace(b'<Control', b'<!-- ' + b'-' * rng.randint(0, 3), 1),
        lambda t: t.replace(b'size="', b'size="' + str(rng.choice([-1, 0, 2 ** 31, 10 ** 12])).encode() + b',', 1),
        lambda t: t.replace(b'font="', b'font="' + str(rng.choice([-1, 99999, 2 ** 31])).encode(), 1),
        lambda t: t.replace(b'<Font ', b'<Font name="' + b';'.join(b'x%d' % i for i in range(rng.choice([5, 500]))) + b'" ', 1),
        lambda t: t.replace(b'"', b'"<![CDATA[', 1),
        lambda t: mutate_bytes(rng, t),
    ]
    for _ in range(rng.randint(1, 3)):
        text = rng.choice(choices)(text)
    return text


def zip_bytes(entries):
    """Entries (name, data) deflated into a zip archive."""
    out, directory = b'', b''
    for name, data in entries:
        z = zlib.compressobj(6, zlib.DEFLATED, -15)
        stored = z.compress(data) + z.flush()
        crc = zlib.crc32(data)
        name = name.encode()
        offset = len(out)
        out += struct.pack('<IHHHHHIIIHH', 0x04034b50, 20, 0, 8, 0, 0, crc, len(stored), len(data), len(name), 0)
        out += name + stored
        directory += struct.pack('<IHHHHHHIIIHHHHHII', 0x02014b50, 20, 20, 0, 8, 0, 0, crc, len(stored), len(data),
                                 len(name), 0, 0, 0, 0, 0, offset) + name
    end = struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, len(entries), len(entries), len(directory), len(out), 0)
    return out + directory + end


def kind_of(name, data):
    if data[:2] == b'PK':
        return 'archive'
    if data[:8] == b'\x89PNG\r\n\x1a\n':
        return 'png'
    if data[:2] == b'BM':
        return 'bmp'
    if data[:2] == b'\xff\xd8':
        return 'jpeg'
    if data[:3] == b'GIF':
        return 'gif'
    return 'document'


def mutant(rng, kind, data, seeds):
    if kind == 'archive':
        if rng.random() < 0.4:  # a good archive around one damaged document or picture
            name, inner = rng.choice(seeds)
            inner_kind = kind_of(name, inner)
            if inner_kind != 'archive':
                return zip_bytes([(os.path.basename(name), mutant(rng, inner_kind, inner, seeds))])
        return mutate_zip(rng, data)
    return {'png': mutate_png, 'bmp': mutate_bmp, 'document': mutate_xml}.get(kind, mutate_bytes)(rng, data)


def run_batch(args, work, names):
    progress = os.path.join(work, 'progress.txt')
    if os.path.exists(progress):
        os.remove(progress)
    env = dict(os.environ, WINEPREFIX=args.prefix)
    if args.locale:
        env.update(LC_ALL=args.locale, LANG=args.locale)
    if args.locpath:
        env['LOCPATH'] = args.locpath
    with open(os.path.join(work, 'wine.log'), 'ab') as log:
        try:
            code = subprocess.run([WINE_RUN, args.harness, 'progress.txt'] + names, cwd=work, env=env,
                                  stdout=log, stderr=log, stdin=subprocess.DEVNULL, timeout=args.timeout).returncode
        except subprocess.TimeoutExpired:
            code = None
    begun, ended, accepted = -1, -1, set()
    if os.path.exists(progress):
        with open(progress) as f:
            for line in f:
                words = line.split()
                if len(words) >= 2 and words[0] == 'begin':
                    begun = int(words[1])
                elif len(words) >= 3 and words[0] == 'end':
                    ended = int(words[1])
                    if words[2] == 'ok':
                        accepted.add(ended)
    return code, begun, ended, accepted


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--harness', required=True)
    parser.add_argument('--prefix', required=True)
    parser.add_argument('--seeds', action='append', required=True)
    parser.add_argument('--work', required=True)
    parser.add_argument('--count', type=int, default=1000)
    parser.add_argument('--seed', type=int, default=1)
    parser.add_argument('--batch', type=int, default=200)
    parser.add_argument('--timeout', type=int, default=120)
    parser.add_argument('--locale')
    parser.add_argument('--locpath')
    args = parser.parse_args()

    seeds = []
    for folder in args.seeds:
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if os.path.isfile(path):
                with open(path, 'rb') as f:
                    seeds.append((path, f.read()))
    rng = random.Random(args.seed)
    work = os.path.abspath(args.work)
    findings = os.path.join(work, 'findings')
    os.makedirs(findings, exist_ok=True)
    subprocess.run([WINE_RUN, '--init'], env=dict(os.environ, WINEPREFIX=args.prefix), check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    stats = {}
    pending = []
    for n in range(args.count):
        name, data = rng.choice(seeds)
        kind = kind_of(name, data)
        file = 'm%06d.%s' % (n, {'archive': 'zip', 'document': 'xml'}.get(kind, kind))
        with open(os.path.join(work, file), 'wb') as f:
            f.write(mutant(rng, kind, data, seeds))
        pending.append((file, kind))
    while pending:
        batch = pending[:args.batch]
        code, begun, ended, accepted = run_batch(args, work, [f for f, _ in batch])
        taken = len(batch) if code == 0 else ended + 1
        for index, (file, kind) in enumerate(batch[:taken]):
            counts = stats.setdefault(kind, [0, 0, 0])
            counts[0] += 1
            counts[2] += index in accepted
            os.remove(os.path.join(work, file))
        if code != 0:
            # The file begun and not ended crashed or hung the harness; start after it.
            bad = begun if begun >= ended + 1 else ended + 1
            if bad < len(batch):
                file, kind = batch[bad]
                reason = 'hang' if code is None else 'exit%d' % code
                stats.setdefault(kind, [0, 0, 0])[1] += 1
                shutil.move(os.path.join(work, file), os.path.join(findings, '%s-%s' % (reason, file)))
                print('%s: %s (%s)' % (reason, file, kind), flush=True)
                taken = bad + 1
        pending = pending[taken:]
    for kind, (taken, bad, whole) in sorted(stats.items()):
        print('%-8s %6d inputs, %6d read whole, %d crashed or hung the harness' % (kind, taken + bad, whole, bad))
    return 0


if __name__ == '__main__':
    sys.exit(main())
