#!/usr/bin/env python3
"""Writes a kdb-tool description of a larger project made from a smaller one.

usage: generate-project.py DESCRIPTION.json COPIES > LARGER.json

Every civil and rebar element of the description, with its work, norm, report and bar
rows, is repeated COPIES times under fresh identifiers (copy k adds k * 100000 to each
identifier and " #k" to each element name), so the larger project holds the same shapes
on the same regions and floors, many times over. Texts stay as they are otherwise.
"""
import json
import sys

STEP = 100000


def shifted(value, k):
    return value + k * STEP


def renamed(stream, k, text_index):
    items = json.loads(json.dumps(stream))
    if k and text_index is not None and "text" in items[text_index]:
        items[text_index]["text"] += " #%d" % k
    return items


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    description = json.load(open(sys.argv[1], encoding="utf-8"))
    copies = int(sys.argv[2])
    # table name -> (columns holding element identifiers, stream column of the name,
    # index of the name in that stream, stream items holding element identifiers)
    layout = {
        "ZEPLReportEnt": ([0], 1, 2, []),
        "BQEntWorkSumQty": ([0], None, None, []),
        "NormEntWorkSumQtyDetail": ([0], None, None, []),
        "ReportQty": ([0, 1], None, None, []),
        "ReportEntTable": ([0], None, None, []),
        "BarTable": ([0], None, None, [3]),
    }
    for entry in description["entries"]:
        for table in entry.get("database", {}).get("tables", []):
            if table["name"] not in layout:
                continue
            ids, name_column, name_index, stream_ids = layout[table["name"]]
            records = []
            for k in range(copies):
                for record in table.get("records", []):
                    copy = json.loads(json.dumps(record))
                    for c in ids:
                        copy[c] = shifted(copy[c], k)
                    if name_column is not None:
                        copy[name_column] = renamed(copy[name_column], k, name_index)
                    for c, value in enumerate(copy):
                        if isinstance(value, list):
                            for i in stream_ids:
                                if i < len(value) and "int" in value[i]:
                                    value[i]["int"] = shifted(value[i]["int"], k)
                    records.append(copy)
            table["records"] = records
    json.dump(description, sys.stdout, ensure_ascii=True)
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
