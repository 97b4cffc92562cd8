#!/usr/bin/env python3
"""ZTextract against `sqlite3 -csv` on the same rows, in one run.

The local study server is given a state file that holds the demo study and a generated
plate-2 table of ROWS records (subjects 100000 and up, visit 1); ZTextract exports that
plate from the server to "|"-delimited text and to a workbook, and `sqlite3 -csv`
exports the same rows (those ZTextract wrote, split into their 18 columns) from a table
of its own. For each program the client's own time is measured: user and system
CPU time of its process (all threads), from wait4(), so the server's work is not
counted; the wall time and the peak memory (maximum resident set) are shown beside it.
Each export runs --repeat times; the table gives the least and the median (of the peak
memory too: other work on a shared machine can only add to a run's figures).

usage: bench_ztextract.py [--build DIR] [--rows N[,N...]] [--repeat N] [--keep DIR]
The first row count is the benchmark; further counts show how memory grows with rows.
"""
import argparse
import os
import secrets
import shutil
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

STUDY = 254


def generated_line(i):
    # One Vital Signs record: status 1, level 1, no image, visit 1, subject 100000 + i.
    weight = 50 + (i * 7) % 600 / 10.0
    return ("d|1|1|0000/0000000|254|2|1|%d|2026/%02d/%02d|%02d:%02d|%.1f|%d|%d|%d|%d|%s|1|"
            "26/03/09 09:40:00|26/03/09 09:40:00|\n" % (
                100000 + i, 1 + i % 12, 1 + i % 28, 8 + i % 10, i % 60, weight, 150 + i % 50,
                100 + i % 60, 60 + i % 40, 50 + i % 50, "Note %d <b>&" % (i % 997)))


def start_server(build, work, database, users):
    port_file = os.path.join(work, "port")
    if os.path.exists(port_file):
        os.remove(port_file)
    server = subprocess.Popen(
        [os.path.join(build, "studyserver", "ZTstudyserver"), "--port-file", port_file, "--users", users,
         "--database", database, "--ca-dir", os.path.join(build, "tools", "ZTextract"), "--quiet",
         os.path.join(ROOT, "studyserver", "studies", "demo")],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(600):
        if os.path.exists(port_file) and os.path.getsize(port_file) > 0:
            with open(port_file) as f:
                return server, "127.0.0.1:" + f.read().strip()
        if server.poll() is not None:
            sys.exit("the study server did not start")
        time.sleep(0.1)
    server.kill()
    sys.exit("the study server did not report its port")


def stop(server):
    server.terminate()
    server.wait()


def prepare(build, work, rows, users):
    """A state file with the generated plate, and a SQLite table of the same rows."""
    database = os.path.join(work, "state-%d.db" % rows)
    server, _ = start_server(build, work, database, users)  # makes the schema and seeds the demo study
    stop(server)
    db = sqlite3.connect(database)
    with db:
        db.executemany(
            "INSERT OR REPLACE INTO records (study, subject, visit, plate, status, level, data, changed)"
            " VALUES (?, ?, 1, 2, 1, 1, ?, '2026-03-09T09:40:00Z')",
            ((STUDY, 100000 + i, generated_line(i).encode()) for i in range(rows)))
    db.close()
    return database


def table_of(work, rows, text_path):
    """The rows ZTextract exported, split into their columns, as a table for sqlite3."""
    table = os.path.join(work, "table-%d.db" % rows)
    if os.path.exists(table):
        os.remove(table)
    out = sqlite3.connect(table)
    with out, open(text_path, encoding="utf-8") as text:
        out.execute("CREATE TABLE plate2 (%s)" % ", ".join("c%d" % n for n in range(18)))
        out.executemany("INSERT INTO plate2 VALUES (%s)" % ", ".join("?" * 18),
                        (line.rstrip("\n").split("|")[:18] for line in text))
        count = out.execute("SELECT count(*) FROM plate2").fetchone()[0]
    out.close()
    return table, count


def measured(command, env, stdout_path):
    """Runs a command; its own CPU time, wall time and peak memory."""
    with open(stdout_path, "wb") as stdout:
        start = time.perf_counter()
        child = subprocess.Popen(command, env=env, stdout=stdout, stderr=subprocess.PIPE)
        _, status, usage = os.wait4(child.pid, 0)
        wall = time.perf_counter() - start
    error = child.stderr.read().decode(errors="replace")
    child.stderr.close()
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit("%s failed (%d): %s" % (command[0], child.returncode, error))
    return {"cpu": usage.ru_utime + usage.ru_stime, "wall": wall, "peak": usage.ru_maxrss / 1024.0}


def lines_of(path):
    with open(path, "rb") as f:
        return sum(1 for _ in f)


def main():
    global ROOT
    ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.environ.get("ZT_BUILD_DIR", os.path.join(ROOT, "build")))
    parser.add_argument("--rows", default="1000000,100000")
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--keep", default="")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    extract = os.path.join(build, "tools", "ZTextract", "ZTextract")
    sizes = [int(n) for n in args.rows.split(",")]

    work = args.keep or tempfile.mkdtemp(prefix="bench-ztextract-")
    os.makedirs(work, exist_ok=True)
    password = secrets.token_urlsafe(12) + "7q"
    users = os.path.join(work, "users")
    with open(os.open(users, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600), "w") as f:
        f.write("demo:%s\n" % password)
    env = dict(os.environ, ZTUSER="demo", ZTPASSWD=password, XDG_CONFIG_HOME=os.path.join(work, "config"))

    print("%-10s %9s %-22s %8s %8s %10s %10s %9s %9s" % ("rows", "repeat", "client", "cpu min", "cpu med",
                                                            "rows/s min", "wall med", "peak min", "peak med"))
    try:
        for size in sizes:
            print("preparing %d rows ..." % size, file=sys.stderr)
            database = prepare(build, work, size, users)
            server, host = start_server(build, work, database, users)
            env["ZTSERVER"] = host
            try:
                text_path = os.path.join(work, "out.txt")
                runs = [
                    ("ZTextract text", [extract, "-Pnum", "2", "-o", text_path, str(STUDY)],
                     os.path.join(work, "ztextract.log"), text_path),
                    ("sqlite3 -csv", None, os.path.join(work, "out.csv"), os.path.join(work, "out.csv")),
                    ("ZTextract xlsx", [extract, "-Pnum", "2", "-x", "-o", os.path.join(work, "out.xlsx"),
                                        str(STUDY)], os.path.join(work, "ztextract.log"), None),
                ]
                results = {}
                count = 0
                for name, command, stdout_path, rows_path in runs:
                    if command is None:
                        # The same rows as ZTextract's, in a table of their own.
                        table, count = table_of(work, size, text_path)
                        command = ["sqlite3", "-csv", table, "SELECT * FROM plate2"]
                    measures = [measured(command, env, stdout_path) for _ in range(args.repeat)]
                    if name == "ZTextract text":
                        count = lines_of(text_path)
                    if rows_path and lines_of(rows_path) != count:
                        sys.exit("%s wrote %d rows, not %d" % (name, lines_of(rows_path), count))
                    cpu = [m["cpu"] for m in measures]
                    results[name] = {"min": min(cpu), "median": statistics.median(cpu),
                                     "wall": statistics.median(m["wall"] for m in measures),
                                     "peak min": min(m["peak"] for m in measures),
                                     "peak median": statistics.median(m["peak"] for m in measures)}
                    r = results[name]
                    print("%-10d %9d %-22s %8.2f %8.2f %10.0f %10.2f %9.1f %9.1f" % (
                        count, args.repeat, name, r["min"], r["median"], count / r["min"], r["wall"], r["peak min"],
                        r["peak median"]))
                    sys.stdout.flush()
                base = results["sqlite3 -csv"]
                for name in ("ZTextract text", "ZTextract xlsx"):
                    r = results[name]
                    print("%-10d rows/s of %s / rows/s of sqlite3 -csv: %.2f (min), %.2f (median)" % (
                        count, name, base["min"] / r["min"], base["median"] / r["median"]))
            finally:
                stop(server)
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
