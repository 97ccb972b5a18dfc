#!/usr/bin/env python3
"""Times the rebar side of the export library on one project, side by side with the
floor that any reader of the same data pays.

Usage: bench.py LIBRARY PROJECT.zip ROUNDS

Floor: extracting the archive with bsdtar, then reading the project's version table
and the two rebar tables (elements and bars, in identifier order) with the sqlite3
shell. Load: the library's `load` of the same archive. Sweep: every rebar getter over
every entity type, region and floor of the loaded project, only the export calls
timed (the pointers stay valid, so the texts are read after the clock stops).
Rounds alternate floor and load; each figure is the best of its rounds.
"""
import ctypes
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time


def store_table(db, name):
    out = subprocess.run(["sqlite3", db, "SELECT seq FROM kvp_tables WHERE name = '%s'" % name],
                         check=True, capture_output=True, text=True).stdout.strip()
    if not out:
        sys.exit("%s has no table %s" % (db, name))
    return "kvp_t" + out


def main():
    lib_path, project, rounds = sys.argv[1], os.path.abspath(sys.argv[2]), int(sys.argv[3])

    # The store tables behind the names, found once outside the clock.
    probe = tempfile.mkdtemp(prefix="rebar-bench-")
    subprocess.run(["bsdtar", "-xf", project, "-C", probe], check=True)
    version_t = store_table(os.path.join(probe, "ProjectData.KDB"), "VersionInfo")
    elements_t = store_table(os.path.join(probe, "BarInfoData.KDB"), "ReportEntTable")
    bars_t = store_table(os.path.join(probe, "BarInfoData.KDB"), "BarTable")
    shutil.rmtree(probe)

    lib = ctypes.CDLL(lib_path)
    lib.load.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
    lib.load.restype = ctypes.c_int
    lib.unload.argtypes = []
    lib.unload.restype = None
    for name, argc in (("getRBQALLEntType", 0), ("getRBQALLRegion", 1), ("getRBQAllFloor", 2),
                       ("getRBQAllEnt", 3), ("getRBQExportQty", 3)):
        fn = getattr(lib, name)
        fn.argtypes = [ctypes.c_int] * argc
        fn.restype = ctypes.c_void_p

    def floor_once():
        folder = tempfile.mkdtemp(prefix="rebar-floor-")
        with open(os.devnull, "wb") as null:
            start = time.perf_counter()
            subprocess.run(["bsdtar", "-xf", project, "-C", folder], check=True)
            subprocess.run(["sqlite3", os.path.join(folder, "ProjectData.KDB"),
                            "SELECT * FROM %s;" % version_t], check=True, stdout=null)
            subprocess.run(["sqlite3", os.path.join(folder, "BarInfoData.KDB"),
                            "SELECT * FROM %s ORDER BY c1, rid; SELECT * FROM %s ORDER BY c1, rid;"
                            % (elements_t, bars_t)], check=True, stdout=null)
            took = time.perf_counter() - start
        shutil.rmtree(folder)
        return took

    def sweep_once():
        spent = 0.0
        counts = {"floors": 0, "summaries": 0, "bars summed": 0}

        def call(name, *args):
            nonlocal spent
            fn = getattr(lib, name)
            t0 = time.perf_counter()
            ptr = fn(*args)
            spent += time.perf_counter() - t0
            return ctypes.string_at(ptr).decode("utf-8", "replace") if ptr else ""

        for t in json.loads(call("getRBQALLEntType")):
            for r in json.loads(call("getRBQALLRegion", int(t))):
                for f in json.loads(call("getRBQAllFloor", int(t), int(r))):
                    counts["floors"] += 1
                    json.loads(call("getRBQAllEnt", int(t), int(r), int(f)))
                    items = json.loads(call("getRBQExportQty", int(t), int(r), int(f)))["value"]
                    counts["summaries"] += len(items)
        return spent, counts

    floor = load = sweep = None
    counts = {}
    for _ in range(rounds):
        f = floor_once()
        floor = f if floor is None else min(floor, f)
        start = time.perf_counter()
        code = lib.load(project.encode(), b"")
        took = time.perf_counter() - start
        if code != 0:
            sys.exit("load returned %d" % code)
        load = took if load is None else min(load, took)
        s, counts = sweep_once()
        sweep = s if sweep is None else min(sweep, s)
        lib.unload()

    print("project: %s" % project)
    print("swept: %d floors, %d bar summaries" % (counts["floors"], counts["summaries"]))
    print("floor (bsdtar + sqlite3): %.3f s" % floor)
    print("load:                     %.3f s" % load)
    print("rebar getters, all floors: %.3f s" % sweep)
    load_ratio = load / floor
    sweep_ratio = sweep / load
    print("load / floor  = %.2f (bound 2.00) %s" % (load_ratio, "ok" if load_ratio <= 2.0 else "OVER"))
    print("sweep / load  = %.2f (bound 0.50) %s" % (sweep_ratio, "ok" if sweep_ratio <= 0.5 else "OVER"))
    return 0 if load_ratio <= 2.0 and sweep_ratio <= 0.5 else 1


if __name__ == "__main__":
    sys.exit(main())
