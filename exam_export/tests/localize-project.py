#!/usr/bin/env python3
"""Writes a kdb-tool description whose names are no longer plain ASCII.

usage: localize-project.py DESCRIPTION.json western|chinese > LOCALIZED.json

Every text of the databases' records that holds a letter (names of regions, floors,
elements, work items, units, remarks) gets a suffix: "western" adds letters that
code page 1252 holds ("é ü ß ñ ø Å"), "chinese" adds Chinese characters and the
accented letters that code page 936 (GBK) holds as well ("墙 楼层 é ü à"). The
project version and texts without letters (codes, numbers) stay as they are, so the
project reads as before.
"""
import json
import sys

SUFFIX = {
    "western": " \u00e9 \u00fc \u00df \u00f1 \u00f8 \u00c5",
    "chinese": " \u5899 \u697c\u5c42 \u00e9 \u00fc \u00e0",
}


def localized(value, suffix):
    if isinstance(value, str):
        return value + suffix if any(c.isalpha() for c in value) else value
    if isinstance(value, list):
        return [localized(v, suffix) for v in value]
    if isinstance(value, dict):
        # A stream item: {"text": ...}, {"stream": [...]}; other kinds stay.
        return {k: (localized(v, suffix) if k in ("text", "stream") else v) for k, v in value.items()}
    return value


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in SUFFIX:
        sys.exit(__doc__)
    description = json.load(open(sys.argv[1], encoding="utf-8"))
    suffix = SUFFIX[sys.argv[2]]
    for entry in description["entries"]:
        for table in entry.get("database", {}).get("tables", []):
            if table["name"] == "VersionInfo":
                continue
            table["records"] = [localized(record, suffix) for record in table["records"]]
    json.dump(description, sys.stdout, ensure_ascii=False, indent=1)
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
