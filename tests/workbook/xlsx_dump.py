#!/usr/bin/env python3
"""Reads a workbook with openpyxl and prints what the tests check, as JSON.

usage: xlsx_dump.py PATH           every sheet, every cell with its style
       xlsx_dump.py PATH --big     sheet names and row counts only (read-only mode),
                                   with the first cell of the first and the last row
"""
import datetime
import json
import sys
import zipfile

import openpyxl
from openpyxl.utils.escape import unescape
from openpyxl.xml.constants import SHEET_MAIN_NS
from openpyxl.xml.functions import iterparse


def colour(c):
    if c is None:
        return None
    if c.type == "rgb":
        return c.rgb
    if c.type == "indexed":
        return "indexed:%d" % c.indexed
    return None


def cell_value(cell):
    v = cell.value
    if v is None:
        return None, "null"
    if isinstance(v, bool):
        return v, "b"
    if isinstance(v, (int, float)):
        return v, "n"
    if isinstance(v, datetime.datetime):
        return v.isoformat(), "d"
    return v, "s"


def describe(cell):
    v, t = cell_value(cell)
    out = {"v": v, "t": t, "fmt": cell.number_format}
    if t == "s":
        out["raw"] = unescape(v)
    f = cell.font
    out["font"] = {"b": bool(f.b), "i": bool(f.i), "sz": f.sz, "color": colour(f.color), "name": f.name}
    fill = cell.fill
    out["fill"] = {"type": fill.fill_type, "color": colour(fill.fgColor) if fill.fill_type else None}
    a = cell.alignment
    out["align"] = {"h": a.horizontal, "v": a.vertical, "wrap": bool(a.wrap_text)}
    b = cell.border
    out["border"] = {"l": b.left.style, "r": b.right.style, "t": b.top.style, "b": b.bottom.style}
    out["locked"] = bool(cell.protection.locked)
    return out


def full(path):
    wb = openpyxl.load_workbook(path)
    sheets = []
    for ws in wb.worksheets:
        widths = {k: d.width for k, d in ws.column_dimensions.items() if d.customWidth}
        links = {}
        rows = []
        for row in ws.iter_rows():
            cells = []
            for cell in row:
                cells.append(describe(cell))
                if cell.hyperlink is not None:
                    links[cell.coordinate] = cell.hyperlink.location
            rows.append(cells)
        sheets.append({
            "title": ws.title,
            "freeze": ws.freeze_panes,
            "widths": widths,
            "merges": sorted(str(r) for r in ws.merged_cells.ranges),
            "links": links,
            "protected": bool(ws.protection.sheet),
            "rows": rows,
        })
    with zipfile.ZipFile(path) as archive:
        entries = archive.namelist()
    return {"sheets": sheets, "print_titles": {ws.title: ws.print_title_rows for ws in wb.worksheets},
            "entries": entries}


def merges_of(ws):
    """Merged ranges of a read-only sheet, which openpyxl does not load in that mode."""
    tag = "{%s}mergeCell" % SHEET_MAIN_NS
    refs = []
    with ws.parent._archive.open(ws._worksheet_path) as part:
        for _, node in iterparse(part):
            if node.tag == tag:
                refs.append(node.get("ref"))
            node.clear()
    return sorted(refs)


def big(path):
    wb = openpyxl.load_workbook(path, read_only=True)
    sheets = []
    for ws in wb.worksheets:
        count = 0
        first = last = None
        for row in ws.iter_rows(values_only=True):
            count += 1
            value = row[0] if row else None
            if count == 1:
                first = value
            last = value
        sheets.append({"title": ws.title, "rows": count, "first": first, "last": last, "merges": merges_of(ws)})
    return {"sheets": sheets}


if __name__ == "__main__":
    result = big(sys.argv[1]) if "--big" in sys.argv[2:] else full(sys.argv[1])
    json.dump(result, sys.stdout, default=str)
