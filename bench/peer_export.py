#!/usr/bin/env python3
"""A straightforward exporter of a project's civil quantities, the peer the library is timed
against: the plain way with zipfile, sqlite3 and json, no tuning. It gives the same answers
as the library's civil getters, byte for byte, on the benchmark projects.

Usage: peer_export.py PROJECT.zip [ANSWERS_FILE]

Prints load_ms (extracting, reading, grouping), civil_getters_ms (every civil answer over
every type, region and floor, in the walker's order) and civil_digest (SHA-256 of those
answers, each followed by a newline), the same figures the benchmark walker prints.
"""
import decimal
import hashlib
import math
import os
import shutil
import sqlite3
import struct
import sys
import tempfile
import time
import zipfile


# --- reading the databases -------------------------------------------------------------

class Database:
    def __init__(self, path):
        self.db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
        self.tables = {}
        for seq, name in self.db.execute("SELECT seq, name FROM kvp_tables ORDER BY seq"):
            if name not in self.tables:
                fields = [f for (f,) in self.db.execute(
                    "SELECT name FROM kvp_fields WHERE table_seq = ? ORDER BY position", (seq,))]
                self.tables[name] = (seq, fields)

    def rows(self, name, by_identifier=False):
        """The rows of a table as lists of field values (column 1 first)."""
        if name not in self.tables:
            return []
        seq, _ = self.tables[name]
        order = "c1, rid" if by_identifier else "rid"
        return [list(r[1:]) for r in self.db.execute("SELECT * FROM kvp_t%d ORDER BY %s" % (seq, order))]

    def column(self, name, field):
        """The 0-based value index of a field, or None."""
        fields = self.tables.get(name, (0, []))[1]
        return fields.index(field) if field in fields else None


def decode(blob):
    """Every value of a stream, in order."""
    values, i, n = [], 0, len(blob or b"")
    while i < n:
        tag = blob[i]
        i += 1
        if tag == 1:
            values.append(struct.unpack_from("<i", blob, i)[0])
            i += 4
        elif tag == 2:
            values.append(struct.unpack_from("<q", blob, i)[0])
            i += 8
        elif tag == 3:
            values.append(struct.unpack_from("<d", blob, i)[0])
            i += 8
        elif tag == 4:
            values.append(blob[i] == 1)
            i += 1
        elif tag == 5:
            (units,) = struct.unpack_from("<I", blob, i)
            values.append(blob[i + 4:i + 4 + 2 * units].decode("utf-16-le", "surrogatepass"))
            i += 4 + 2 * units
        elif tag == 6:
            (size,) = struct.unpack_from("<I", blob, i)
            values.append(bytes(blob[i + 4:i + 4 + size]))
            i += 4 + size
        else:
            raise ValueError("unknown stream value tag %d" % tag)
    return values


def as_int(value):
    """An integer value's low 32 bits as a signed number; anything else 0."""
    if isinstance(value, int) and not isinstance(value, bool):
        value &= 0xFFFFFFFF
        return value - (1 << 32) if value >= 1 << 31 else value
    return 0


def as_text(value):
    if value is None or isinstance(value, bytes):
        return ""
    if isinstance(value, float):
        return qt_double(value)
    return str(value)


def utf16_order(text):
    return text.encode("utf-16-be", "surrogatepass")


def arg(pattern, value):
    """QString::arg: the lowest-numbered place marker %1..%99 takes the value."""
    markers = []
    i = 0
    while i < len(pattern):
        if pattern[i] == "%" and i + 1 < len(pattern) and pattern[i + 1].isdigit() and pattern[i + 1] != "0":
            j = i + 2 if not (i + 2 < len(pattern) and pattern[i + 2].isdigit()) else i + 3
            markers.append((int(pattern[i + 1:j]), i, j))
            i = j
        else:
            i += 1
    if not markers:
        return pattern
    lowest = min(m[0] for m in markers)
    out, last = [], 0
    for number, start, end in markers:
        if number == lowest:
            out.append(pattern[last:start])
            out.append(value)
            last = end
    out.append(pattern[last:])
    return "".join(out)


# --- writing JSON as Qt writes it ------------------------------------------------------

ESCAPES = {'"': '\\"', "\\": "\\\\", "\b": "\\b", "\f": "\\f", "\n": "\\n", "\r": "\\r", "\t": "\\t"}


def qt_string(text):
    out = ['"']
    for c in text:
        o = ord(c)
        if c in ESCAPES:
            out.append(ESCAPES[c])
        elif o < 0x20 or 0xD800 <= o <= 0xDFFF:
            out.append("\\u%04x" % o)
        else:
            out.append(c)
    out.append('"')
    return "".join(out)


def qt_double(x):
    if not math.isfinite(x):
        return "null"
    if x == 0:
        return "0"
    sign = "-" if x < 0 else ""
    m = abs(x)
    integral = m.is_integer()
    if integral and m < 2.0 ** 53:
        return sign + str(int(m))
    t = decimal.Decimal(repr(m)).as_tuple()
    digits = "".join(map(str, t.digits))
    exponent = len(digits) + t.exponent - 1
    digits = digits.rstrip("0") or "0"
    k = len(digits)
    point = exponent + 1
    whole = integral and m < 2.0 ** 64
    if not whole and (point < -3 or point > k + 5):
        text = digits[0] + ("." + digits[1:] if k > 1 else "")
        text += "e" + ("-" if exponent < 0 else "+") + "%02d" % abs(exponent)
    elif point <= 0:
        text = "0." + "0" * -point + digits
    elif point >= k:
        text = digits + "0" * (point - k)
    else:
        text = digits[:point] + "." + digits[point:]
    return sign + text


def qt_value(value):
    if isinstance(value, float):
        return qt_double(value)
    if isinstance(value, int):
        return str(value)
    return qt_string(value)


def qt_object(members):
    """members: (key, value) pairs; Qt keeps one member per key (the last) in key order."""
    merged = {}
    for key, value in members:
        merged[key] = value
    keys = sorted(merged, key=utf16_order)
    return "{" + ",".join(qt_string(k) + ":" + qt_value(merged[k]) for k in keys) + "}"


# --- the exporter ----------------------------------------------------------------------

class Floor:
    def __init__(self, name):
        self.name = name
        self.elements, self.bq, self.norm, self.report = [], [], [], []


class Exporter:
    def load(self, project):
        self.folder = tempfile.mkdtemp(prefix="peer-export-")
        with zipfile.ZipFile(project) as archive:
            archive.extractall(self.folder)
        self.types = {}
        project_db = Database(os.path.join(self.folder, "ProjectData.KDB"))
        info = project_db.rows("VersionInfo")
        column = project_db.column("VersionInfo", "ProjectDataVersion")
        self.version = as_text(info[-1][column]) if info and column is not None else ""
        quantity = os.path.join(self.folder, "Quantity.KDB")
        if os.path.exists(quantity):
            db = Database(quantity)
            self.load_elements(db)
            self.load_work(db, "BQEntWorkSumQty", "bq")
            self.load_work(db, "NormEntWorkSumQtyDetail", "norm")
            if self.version < "1195":
                self.load_older_reports(db)
            else:
                self.load_reports(db)

    def unload(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def floor(self, type_id, type_name, region_id, region_name, floor_id, floor_name):
        t = self.types.setdefault(type_id, {"name": type_name, "regions": {}})
        r = t["regions"].setdefault(region_id, {"name": region_name, "floors": {}})
        return r["floors"].setdefault(floor_id, Floor(floor_name))

    def load_elements(self, db):
        newer = self.version >= "1178"
        self.index = {}
        for row in db.rows("ZEPLReportEnt"):
            v = decode(row[1])
            if newer:
                e = {"id": as_int(row[0]), "floor": v[0], "name": v[2], "floorName": v[5], "region": v[7],
                     "regionName": v[8], "type": v[9], "typeName": v[10]}
            else:
                e = {"id": as_int(row[0]), "floor": v[0], "name": v[1], "floorName": v[4], "region": v[6],
                     "regionName": v[7], "type": v[8], "typeName": v[9]}
            self.floor(e["type"], e["typeName"], e["region"], e["regionName"], e["floor"],
                       e["floorName"]).elements.append(e)
            self.index[e["id"]] = e

    def load_work(self, db, table, kind):
        groups = {}
        for row in db.rows(table):
            v = decode(row[1])
            code, description, quantity = v[0], v[1], v[7]
            e = self.index.get(as_int(row[0]))
            if e is None:
                continue
            key = arg(arg("%1=%2", description), code)
            if key in groups:
                groups[key]["dQuantity"] += quantity
                groups[key]["nEdoCount"] += 1
            else:
                groups[key] = {"ElementID": e["id"], "ElementTypeID": e["type"], "RegionID": e["region"],
                               "FloorID": e["floor"], "ElementName": e["name"], "EntTypeName": e["typeName"],
                               "RegionName": e["regionName"], "FloorName": e["floorName"], "Code": code,
                               "Description": description, "nEdoCount": 1, "dQuantity": quantity}
        for key in sorted(groups, key=utf16_order):
            g = groups[key]
            floors = self.types[g["ElementTypeID"]]["regions"][g["RegionID"]]["floors"]
            getattr(floors[g["FloorID"]], kind).append(g)

    def load_reports(self, db):
        rows = db.rows("ReportQty", by_identifier=True)
        bq = False
        if rows:
            first = rows[0]
            for field in ("SimExprBQ", "ParExprBQ"):
                c = db.column("ReportQty", field)
                bq = bq or (c is not None and as_text(first[c]) != "")
            c = db.column("ReportQty", "ReportBQ")
            bq = bq or (c is not None and isinstance(first[c], bytes) and len(first[c]) > 0)
        filter_column, stream_column = (3, 5) if bq else (6, 8)
        sums = []
        for row in rows:
            if as_text(row[filter_column]) == "":
                continue
            stream = row[stream_column]
            if not bq and not (isinstance(stream, bytes) and len(stream) > 0):
                stream = row[5]
            v = decode(stream if isinstance(stream, bytes) else b"")
            sums.append((as_int(row[1]), v[1], v[4], v[13]))
        self.place_reports(sums)

    def load_older_reports(self, db):
        rows = db.rows("BQReportQty", by_identifier=True) or db.rows("NormReportQty", by_identifier=True)
        sums = []
        for row in rows:
            v = decode(row[1])
            sums.append((v[1], v[2], v[12], v[6]))
        self.place_reports(sums)

    def place_reports(self, rows):
        groups = {}
        for element_id, code, unit, quantity in rows:
            key = "%d=%s" % (element_id, code)
            if key in groups:
                groups[key]["quantity"] += quantity
            else:
                groups[key] = {"element": element_id, "code": code, "unit": unit, "quantity": quantity}
        for key in sorted(groups, key=utf16_order):
            g = groups[key]
            e = self.index.get(g["element"])
            if e is None:
                continue
            self.types[e["type"]]["regions"][e["region"]]["floors"][e["floor"]].report.append({
                "EntTypeID": e["type"], "RegionID": e["region"], "FloorID": e["floor"],
                "EntTypeName": e["typeName"], "RegionName": e["regionName"], "FloorName": e["floorName"],
                "nEdoCount": 1, "QtyCode": g["code"], "dQuantity": g["quantity"], "sUnit": g["unit"]})

    # The getters, each answering UTF-8 bytes.
    def all_types(self):
        return qt_object((str(t), v["name"]) for t, v in sorted(self.types.items())).encode()

    def regions(self, t):
        if t not in self.types:
            return b""
        return qt_object((str(r), v["name"]) for r, v in sorted(self.types[t]["regions"].items())).encode()

    def floors(self, t, r):
        region = self.types.get(t, {"regions": {}})["regions"].get(r)
        if region is None:
            return b""
        return qt_object((str(f), v.name) for f, v in sorted(region["floors"].items())).encode()

    def find(self, t, r, f):
        return self.types.get(t, {"regions": {}})["regions"].get(r, {"floors": {}})["floors"].get(f)

    def elements(self, t, r, f):
        floor = self.find(t, r, f)
        if floor is None:
            return b""
        return qt_object((str(e["id"]), e["name"]) for e in floor.elements).encode("utf-8", "surrogatepass")

    def quantities(self, kind, t, r, f):
        floor = self.find(t, r, f)
        if floor is None:
            return b""
        items = ",".join(qt_object(item.items()) for item in getattr(floor, kind))
        return ('{"value":[' + items + "]}").encode("utf-8", "surrogatepass")


def listing_ids(answer):
    import json
    return [int(k) for k in json.loads(answer.decode("utf-8")).keys()]


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    exporter = Exporter()
    start = time.perf_counter()
    exporter.load(sys.argv[1])
    load = time.perf_counter() - start

    digest = hashlib.sha256()
    answers = open(sys.argv[2], "wb") if len(sys.argv) == 3 else None
    spent = 0.0

    def timed(call, *args):
        nonlocal spent
        t0 = time.perf_counter()
        answer = call(*args)
        spent += time.perf_counter() - t0
        digest.update(answer + b"\n")
        if answers:
            answers.write(answer + b"\n")
        return answer

    for t in listing_ids(timed(exporter.all_types)):
        for r in listing_ids(timed(exporter.regions, t)):
            for f in listing_ids(timed(exporter.floors, t, r)):
                timed(exporter.elements, t, r, f)
                for kind in ("bq", "norm", "report"):
                    timed(exporter.quantities, kind, t, r, f)
    exporter.unload()
    print("load_ms %.1f" % (load * 1000))
    print("civil_getters_ms %.1f" % (spent * 1000))
    print("civil_digest %s" % digest.hexdigest())


if __name__ == "__main__":
    main()
