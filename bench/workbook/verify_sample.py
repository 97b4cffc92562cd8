#!/usr/bin/env python3
"""Checks sampled rows of a workbook against the values the benchmark meant to write.

usage: verify_sample.py WORKBOOK EXPECTED.json
EXPECTED holds {"rows": {"<row from 1>": [value, ...]}, "total": <rows>}; dates are ISO texts.
Prints OK, or the first difference, and exits 0 or 1.
"""
import datetime
import json
import sys

import openpyxl


def same(expected, actual):
    if isinstance(actual, datetime.datetime):
        actual = actual.isoformat()
    if isinstance(expected, float) or isinstance(expected, int):
        return isinstance(actual, (int, float)) and abs(actual - expected) <= 1e-9 * max(1.0, abs(expected))
    return expected == actual


def main():
    path, expected_path = sys.argv[1], sys.argv[2]
    with open(expected_path, encoding="utf-8") as f:
        expected = json.load(f)
    rows = {int(k): v for k, v in expected["rows"].items()}
    wb = openpyxl.load_workbook(path, read_only=True)
    total = 0
    for ws in wb.worksheets:
        for values in ws.iter_rows(values_only=True):
            total += 1
            want = rows.get(total)
            if want is None:
                continue
            got = list(values[:len(want)])
            for i, (e, a) in enumerate(zip(want, got)):
                if not same(e, a):
                    print("row %d column %d: expected %r, read %r" % (total, i + 1, e, a))
                    return 1
            if len(got) < len(want):
                print("row %d: %d cells, expected %d" % (total, len(got), len(want)))
                return 1
    if total != expected["total"]:
        print("%d rows read, expected %d" % (total, expected["total"]))
        return 1
    print("OK")
    return 0


if __name__ == "__main__":
    sys.exit(main())
