#!/usr/bin/env python3
"""Times the export library on the benchmark projects, side by side in one run with the
physical floor of the work, an optional baseline build of the library and the Python peer,
and prints the table described in bench/README.md.

Usage: bench.py WORK_FOLDER LIBRARY [BASELINE_LIBRARY]
  WORK_FOLDER holds export-bench, civil.zip, civil.7z, rebar.zip, rebar.7z and the
  databases they were made of (civil-data/, rebar-data/).
Environment: RUNS (default 5), ROUNDS per run (default 3), PEER=0 leaves the peer out.
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))

# Tables each project's floor reads, and whether the library must read them in identifier
# order (the floor then orders them too).
FLOOR_TABLES = {
    "civil": [("ProjectData.KDB", "VersionInfo", False), ("Quantity.KDB", "ZEPLReportEnt", False),
              ("Quantity.KDB", "BQEntWorkSumQty", False), ("Quantity.KDB", "NormEntWorkSumQtyDetail", False),
              ("Quantity.KDB", "ReportQty", True)],
    "rebar": [("ProjectData.KDB", "VersionInfo", False), ("BarInfoData.KDB", "ReportEntTable", True),
              ("BarInfoData.KDB", "BarTable", True)],
}


def store_table(db, name):
    out = subprocess.run(["sqlite3", db, "SELECT seq FROM kvp_tables WHERE name = '%s'" % name],
                         check=True, capture_output=True, text=True).stdout.strip()
    if not out:
        sys.exit("%s has no table %s" % (db, name))
    return "kvp_t" + out.split()[0]


def floor_sql(data, kind):
    """Per database file, the SQL the floor runs on it (store tables found outside the clock)."""
    sql = {}
    for db, table, ordered in FLOOR_TABLES[kind]:
        store = store_table(os.path.join(data, db), table)
        sql.setdefault(db, []).append("SELECT * FROM %s%s;" % (store, " ORDER BY c1, rid" if ordered else ""))
    return {db: " ".join(parts) for db, parts in sql.items()}


def flush():
    # Writeback of the files a measurement extracted would otherwise land on the next one.
    subprocess.run(["sync"], check=True)


def floor_once(archive, sql):
    folder = tempfile.mkdtemp(prefix="bench-floor-")
    with open(os.devnull, "wb") as null:
        start = time.perf_counter()
        subprocess.run(["bsdtar", "-xf", archive, "-C", folder], check=True)
        for db, statements in sql.items():
            subprocess.run(["sqlite3", os.path.join(folder, db), statements], check=True, stdout=null)
        took = time.perf_counter() - start
    shutil.rmtree(folder)
    flush()
    return took * 1000


def figures(text):
    return {m.group(1): m.group(2) for m in re.finditer(r"^(\w+) (\S+)$", text, re.M)}


def walk_once(bench, library, archive):
    flush()
    timing = tempfile.NamedTemporaryFile(prefix="bench-time-", delete=False)
    timing.close()
    out = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", timing.name, bench, "walk", library, archive],
                         capture_output=True, text=True)
    with open(timing.name) as f:
        peak_kib = int(f.read().split()[-1])
    os.unlink(timing.name)
    got = figures(out.stdout)
    if out.returncode != 0 or got.get("load_code") != "0":
        sys.exit("walk of %s with %s failed:\n%s%s" % (archive, library, out.stdout, out.stderr))
    return {"load": float(got["load_ms"]), "getters": float(got["getters_ms"]),
            "civil_getters": float(got["civil_getters_ms"]), "peak": peak_kib * 1024,
            "digest": got["answers_digest"], "civil_digest": got["civil_digest"]}


def peer_once(archive):
    flush()
    out = subprocess.run([sys.executable, os.path.join(HERE, "peer_export.py"), archive],
                         capture_output=True, text=True, check=True)
    got = figures(out.stdout)
    return {"total": float(got["load_ms"]) + float(got["civil_getters_ms"]), "civil_digest": got["civil_digest"]}


def database_bytes(data):
    return sum(os.path.getsize(os.path.join(data, f)) for f in os.listdir(data) if f.endswith(".KDB"))


def spread(values):
    return "%.2f (%.2f to %.2f)" % (statistics.median(values), min(values), max(values))


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    work, library = sys.argv[1], sys.argv[2]
    baseline = sys.argv[3] if len(sys.argv) == 4 else None
    runs, rounds = int(os.environ.get("RUNS", "5")), int(os.environ.get("ROUNDS", "3"))
    use_peer = os.environ.get("PEER", "1") != "0"
    bench = os.path.join(work, "export-bench")
    projects = [(kind, fmt, os.path.join(work, "%s.%s" % (kind, fmt))) for kind in ("civil", "rebar")
                for fmt in ("zip", "7z")]
    sql = {kind: floor_sql(os.path.join(work, kind + "-data"), kind) for kind in ("civil", "rebar")}
    db_bytes = {kind: database_bytes(os.path.join(work, kind + "-data")) for kind in ("civil", "rebar")}
    builds = [("new", library)] + ([("baseline", baseline)] if baseline else [])

    # samples[(build, kind, fmt)] = list of runs, each a list of rounds.
    samples, floors, peers = {}, {}, []
    mismatches = []
    for run in range(1, runs + 1):
        for r in range(1, rounds + 1):
            for kind, fmt, archive in projects:
                f = floor_once(archive, sql[kind])
                floor_runs = floors.setdefault((kind, fmt), [])
                if r == 1:
                    floor_runs.append([])
                floor_runs[-1].append(f)
                line = "run %d round %d %s %-3s floor %6.0f ms" % (run, r, kind, fmt, f)
                for name, lib in builds:
                    w = walk_once(bench, lib, archive)
                    runs_of = samples.setdefault((name, kind, fmt), [])
                    if r == 1:
                        runs_of.append([])
                    runs_of[-1].append(w)
                    line += " | %s load %6.0f getters %5.0f peak %4d MiB" % (
                        name, w["load"], w["getters"], w["peak"] >> 20)
                print(line, flush=True)
            if use_peer and r == 1:
                p = peer_once(os.path.join(work, "civil.zip"))
                lib_round = samples[("new", "civil", "zip")][-1][-1]
                peers.append(p["total"] / (lib_round["load"] + lib_round["civil_getters"]))
                if p["civil_digest"] != lib_round["civil_digest"]:
                    mismatches.append("the Python peer's civil answers differ from the library's")
                print("run %d peer: load + civil getters %.0f ms, %.1f x the library's" % (
                    run, p["total"], peers[-1]), flush=True)

    # Every build must give the answers of every other build, on every project and format.
    for kind, fmt, _ in projects:
        digests = {w["digest"] for name, _ in builds for rs in samples[(name, kind, fmt)] for w in rs}
        if len(digests) != 1:
            mismatches.append("%s %s: the answers differ between builds or rounds" % (kind, fmt))
    civil_zip = {w["civil_digest"] for name, _ in builds for rs in samples[(name, "civil", "zip")] for w in rs}
    civil_7z = {w["civil_digest"] for name, _ in builds for rs in samples[(name, "civil", "7z")] for w in rs}
    if civil_zip != civil_7z:
        mismatches.append("civil: zip and 7z give different answers")

    print()
    print("%d runs of %d rounds; figure: median (lowest to highest)" % (runs, rounds))
    header = "| figure | " + " | ".join(name for name, _ in builds) + " |"
    print(header)
    print("|" + "---|" * (len(builds) + 1))

    def row(title, values_of):
        print("| %s | %s |" % (title, " | ".join(values_of(name) for name, _ in builds)), flush=True)

    for kind in ("civil", "rebar"):
        for fmt in ("zip", "7z"):
            fl = floors[(kind, fmt)]

            def best_of_runs(name):
                ratios = [min(w["load"] for w in rs) / min(fs) for rs, fs in zip(samples[(name, kind, fmt)], fl)]
                return spread(ratios)

            def per_round(name):
                ratios = [w["load"] / f for rs, fs in zip(samples[(name, kind, fmt)], fl) for w, f in zip(rs, fs)]
                return spread(ratios)

            row("%s %s: load / floor, best of each run" % (kind, fmt), best_of_runs)
            row("%s %s: load / floor, per round" % (kind, fmt), per_round)
        row("%s zip: getters / load, per round" % kind,
            lambda name: spread([w["getters"] / w["load"] for rs in samples[(name, kind, "zip")] for w in rs]))
        row("%s zip: peak memory / databases, per round" % kind,
            lambda name: spread([w["peak"] / db_bytes[kind] for rs in samples[(name, kind, "zip")] for w in rs]))
        row("%s zip: load in ms, per round" % kind,
            lambda name: "%.0f (%.0f to %.0f)" % (
                statistics.median([w["load"] for rs in samples[(name, kind, "zip")] for w in rs]),
                min(w["load"] for rs in samples[(name, kind, "zip")] for w in rs),
                max(w["load"] for rs in samples[(name, kind, "zip")] for w in rs)))
    if baseline:
        for kind in ("civil", "rebar"):
            for fmt in ("zip", "7z"):
                new, old = samples[("new", kind, fmt)], samples[("baseline", kind, fmt)]
                ratios = [a["load"] / b["load"] for ra, rb in zip(new, old) for a, b in zip(ra, rb)]
                print("| %s %s: load new / baseline, per round | %s | |" % (kind, fmt, spread(ratios)))
    if peers:
        print("| Python peer / library (civil zip, load + civil getters) | %s |%s" % (
            spread(peers), " |" if baseline else ""))
    print("floor median: " + ", ".join("%s %s %.0f ms" % (k, f, statistics.median([x for rs in floors[(k, f)] for x in rs]))
                                       for k, f in floors))
    print("databases: civil %d MiB, rebar %d MiB" % (db_bytes["civil"] >> 20, db_bytes["rebar"] >> 20))
    if mismatches:
        for m in mismatches:
            print("ANSWERS DIFFER: " + m)
        return 1
    print("answers: identical across builds, rounds and formats" + (" and the peer" if peers else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
