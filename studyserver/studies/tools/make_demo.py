#!/usr/bin/env python3
"""Writes the generated files of the demo study: the setup document, the logo and the
form background images. The other study files of the demo are written by hand.

Fields are defined completely on both the root module and each plate instance (nothing
inherited), so the document reads the same whatever the inheritance rules of a reader,
and every plate field passes the definition checks without a warning.

Run from anywhere:  python3 studyserver/studies/tools/make_demo.py
"""
import copy
import json
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
DEMO = os.path.join(os.path.dirname(HERE), "demo")

# ---------------------------------------------------------------- styles

STYLES = [
    {"styleName": "SimpleCheck", "type": "Check",
     "codes": [{"number": 0, "label": "Unchecked"}, {"number": 1, "label": "Checked"}]},
    {"styleName": "SimpleChoice", "type": "Choice"},
    {"styleName": "SimpleDate", "type": "Date", "store": 8, "format": "yy/mm/dd"},
    {"styleName": "SimpleDateYYYY", "type": "Date", "store": 10, "format": "yyyy/mm/dd"},
    {"styleName": "SimpleNumber", "type": "Number"},
    {"styleName": "SimpleString", "type": "String"},
    {"styleName": "SimpleTime", "type": "Time", "format": "hh:mm:ss"},
    {"styleName": "SimpleVAS", "type": "VAS", "leftValue": 0, "rightValue": 100},
    {"styleName": "KeyNumber", "type": "Number", "required": "Essential"},
    {"styleName": "Initials", "type": "String", "mapping": "To Upper"},
    {"styleName": "YesNo", "type": "Choice",
     "codes": [{"number": 1, "label": "No"}, {"number": 2, "label": "Yes"}]},
]

# ---------------------------------------------------------------- root modules
# Each field: name, alias, description, style, and its attributes.

def num(name, desc, fmt, legal="", units="", **extra):
    f = {"name": name, "description": desc, "styleName": "SimpleNumber",
         "store": len(fmt), "format": fmt, "display": len(fmt)}
    if legal:
        f["legal"] = legal
    if units:
        f["units"] = units
    f.update(extra)
    return f

def text(name, desc, store, display=None, style="SimpleString", **extra):
    f = {"name": name, "description": desc, "styleName": style, "store": store,
         "display": display or store}
    f.update(extra)
    return f

def date(name, desc, **extra):
    f = {"name": name, "description": desc, "styleName": "SimpleDateYYYY", "store": 10,
         "format": "yyyy/mm/dd", "display": 10}
    f.update(extra)
    return f

def time(name, desc, **extra):
    f = {"name": name, "description": desc, "styleName": "SimpleTime", "format": "hh:mm"}
    f.update(extra)
    return f

def choice(name, desc, codes, style="SimpleChoice", **extra):
    f = {"name": name, "description": desc, "styleName": style,
         "codes": [{"number": c, "label": l} for c, l in codes]}
    f.update(extra)
    return f

def check(name, desc, **extra):
    f = {"name": name, "description": desc, "styleName": "SimpleCheck",
         "codes": [{"number": 0, "label": "Unchecked"}, {"number": 1, "label": "Checked"}]}
    f.update(extra)
    return f

def vas(name, desc, **extra):
    f = {"name": name, "description": desc, "styleName": "SimpleVAS",
         "leftValue": 0, "rightValue": 100, "precision": 0}
    f.update(extra)
    return f

SUBJECT_RANGES = "1001-1999,2001-2999,3001-3999"

MODULES = [
    ("KEYS", "Visit and subject keys", [
        num("VISIT", "Visit number", "nnn", "0-999", styleName="KeyNumber", required="Essential"),
        num("PID", "Subject ID", "nnnn", SUBJECT_RANGES, styleName="KeyNumber", required="Essential"),
    ]),
    ("DEMOG", "Demographics", [
        date("ENRDT", "Enrollment date", use="Visit Date", required="Required"),
        text("INIT", "Subject initials", 3, style="Initials", mapping="To Upper", required="Required",
             prompt="Initials (first, middle, last)"),
        date("BIRTHDT", "Date of birth", required="Required"),
        choice("SEX", "Sex", [(1, "Male"), (2, "Female")], required="Required"),
        check("CONSENT", "Informed consent signed", required="Required",
              help="Tick once the subject has signed the consent form."),
    ]),
    ("VITALS", "Vital signs", [
        date("VISDT", "Date of visit", use="Visit Date", required="Required"),
        time("VSTIME", "Time of measurement"),
        num("WEIGHT", "Weight", "nnn.n", "30-250", "kg", precision=1, level=1),
        num("HEIGHT", "Height", "nnn", "100-220", "cm"),
        num("SYSBP", "Systolic blood pressure", "nnn", "60-250", "mmHg"),
        num("DIABP", "Diastolic blood pressure", "nnn", "30-150", "mmHg"),
        num("PULSE", "Pulse", "nnn", "30-200", "bpm"),
    ]),
    ("AE", "Adverse event", [
        text("AETERM", "Adverse event term", 40, 30),
        choice("AESEV", "Severity", [(1, "Mild"), (2, "Moderate"), (3, "Severe")]),
        check("AESER", "Serious adverse event"),
        vas("AEPAIN", "Pain score"),
        date("AESTDT", "Onset date"),
    ]),
    ("COMMENT", "Free comment", [
        text("COMMENT", "Comment", 200, 60, blinded="Masked"),
    ]),
    ("TERM", "Study termination", [
        date("TERMDT", "Termination date", use="Visit Date", required="Required"),
        choice("TERMRSN", "Termination reason",
               [(1, "Completed"), (2, "Withdrew consent"), (3, "Lost to follow-up"), (4, "Adverse event")],
               required="Required"),
    ]),
    ("SIGN", "Investigator signature", [
        text("SIGNAME", "Investigator name", 40, 30, use="eSignature Name"),
        date("SIGDT", "Signature date", use="eSignature Date"),
        text("SIGREAS", "Signature meaning", 40, 30, use="eSignature Reason"),
    ]),
]

# ---------------------------------------------------------------- plates
# (number, description, eCRF, [(module, instance, description override prefix)], extras)

PLATES = [
    (1, "Enrollment", True, [("KEYS", 1, ""), ("DEMOG", 1, "")], {}),
    (2, "Vital Signs", True, [("KEYS", 1, ""), ("VITALS", 1, ""), ("COMMENT", 1, "")],
     {"screenBreaks": [{"label": "Measurements", "firstFieldNum": 9}]}),
    (3, "Vital Signs (paper)", False, [("KEYS", 1, ""), ("VITALS", 1, "")], {}),
    (4, "Adverse Events (paper)", False,
     [("KEYS", 1, ""), ("AE", 1, "First event: "), ("AE", 2, "Second event: ")], {}),
    (5, "Study Termination", True, [("KEYS", 1, ""), ("TERM", 1, ""), ("SIGN", 1, "")],
     {"termPlate": True, "eligibleForSigning": "Final or Incomplete"}),
    (6, "Adverse Event Follow-up", True, [("KEYS", 1, ""), ("AE", 1, ""), ("COMMENT", 1, "")], {}),
]

FORM_ONLY = ("display",)


def field_json(f, number, fid, extra):
    out = {"id": fid, "number": number, "name": f["name"], "alias": f["name"],
           "inheritedBitmap": "0"}
    for key, value in f.items():
        if key in ("name",):
            continue
        out[key] = value
    out.update(extra)
    return out


def build():
    next_field = 10001
    next_module = 5001
    modules = []
    module_by_name = {}
    for name, desc, fields in MODULES:
        mid = next_module
        next_module += 1
        jf = []
        for i, f in enumerate(fields):
            d = field_json(f, i + 1, next_field, {"lockedBitmap": "0"})
            d.pop("display", None)
            jf.append(d)
            next_field += 1
        module_by_name[name] = {"id": mid, "fields": jf}
        modules.append({"id": mid, "name": name, "description": desc, "fields": jf})

    next_module = 5101
    plates = []
    for number, desc, ecrf, refs, extras in PLATES:
        doc_number = 6  # the document numbers plate fields from their record position plus one
        y = 60
        module_refs = []
        for order, (mname, instance, prefix) in enumerate(refs, start=1):
            root = module_by_name[mname]
            field_refs = []
            for rf in root["fields"]:
                f = copy.deepcopy(rf)
                f.pop("lockedBitmap", None)
                f.pop("number", None)
                f.pop("id", None)
                source = next(x for m in MODULES if m[0] == mname for x in m[2] if x["name"] == rf["name"])
                ref = {"id": next_field, "fieldId": rf["id"], "number": doc_number}
                ref.update(f)
                if "display" in source:
                    ref["display"] = source["display"]
                if prefix:
                    ref["description"] = prefix + f["description"].lower()
                if instance > 1 or prefix:
                    ref["alias"] = "%s%d" % (f["name"], instance)
                # A choice field's first code stands for "none marked" and has no box:
                # one box per further code on paper, one box (a drop-down list) on an eCRF.
                rects = [{"x": 200, "y": y, "w": 120, "h": 24}]
                if ref.get("styleName") in ("SimpleChoice", "YesNo"):
                    codes = ref["codes"]
                    ref["codes"] = [{"number": 0, "label": ""}] + codes
                    if not ecrf:
                        rects = [{"x": 200 + 40 * i, "y": y, "w": 24, "h": 24} for i in range(len(codes))]
                ref["rects"] = rects
                ref["onCrfRect"] = True
                field_refs.append(ref)
                next_field += 1
                doc_number += 1
                y += 40
            module_refs.append({
                "id": next_module, "number": order, "name": mname,
                "description": root_description(mname) if instance == 1 else
                "%s (%d)" % (root_description(mname), instance),
                "moduleId": root["id"], "instance": instance, "fieldRefs": field_refs,
                "userProperties": [{"name": "ZTMODULE_USER1", "value": "CDASH " + mname}],
            })
            next_module += 1
        plate = {"number": number, "description": desc, "eCRF": ecrf,
                 "sequenceCoded": "First Data Field", "icr": "Standard" if not ecrf else "None",
                 "layout": "Portrait", "eligibleForSigning": "Final", "termPlate": False,
                 "help": "Help for the %s form." % desc.lower(),
                 "moduleRefs": module_refs,
                 "userProperties": [{"name": "ZTPLATE_USER1", "value": "Form %03d" % number}]}
        plate.update(extras)
        plates.append(plate)

    study = {
        "setupVersion": "5.11",
        "creator": "Quorvane demo study generator",
        "fileVersion": 3,
        "createVersion": "5.11.2",
        "modifyVersion": "5.11.2",
        "name": "Demo Study",
        "developmentStudy": 0,
        "productionStudy": 254,
        "startYear": 2026,
        "multipleQC": True,
        "showAsterisk": True,
        "showNavBar": True,
        "useZtpidInModule": True,
        "blankSubLabel": False,
        "dateRounding": "Never",
        "foregroundColor": "#000000",
        "variablesColor": "#1f4e79",
        "fillColor": "#fffbe6",
        "addPidEnabled": True,
        "pidCount": 3,
        "yearCutoff": 1940,
        "uniqueFieldNames": False,
        "nextFieldId": next_field,
        "nextModuleId": next_module,
        "studyHelp": "Demo study of the local study server.",
        "descriptionLen": 40,
        "nameLen": 80,
        "autoReason": "per field",
        "sendInvite": "never",
        "eproAppUsage": "web",
        "levels": [
            {"level": 1, "label": "Entered"},
            {"level": 2, "label": "Reviewed"},
            {"level": 3, "label": "Monitored"},
            {"level": 4, "label": "Queried"},
            {"level": 5, "label": "Resolved"},
            {"level": 6, "label": "Signed"},
            {"level": 7, "label": "Locked"},
        ],
        "userPropTags": [
            {"name": "ZTSTUDY_USER1", "description": "Sponsor", "alias": "SPONSOR"},
            {"name": "ZTVAR_USER1", "description": "CDASH name", "alias": "CDASH"},
        ],
        "userProperties": [
            {"name": "ZTSTUDY_USER1", "value": "Quorvane Demo Sponsor"},
            {"name": "ZTSTUDY_USER2", "value": "Protocol QD-254"},
        ],
        "styles": [dict(s, number=0, lockedBitmap="0", inheritedBitmap="0") for s in STYLES],
        "modules": modules,
        "plates": plates,
    }
    return {"study": study}


def root_description(name):
    return next(m[1] for m in MODULES if m[0] == name)

# ---------------------------------------------------------------- images

def png(width, height, pixel):
    """A grey-scale PNG; pixel(x, y) gives 0..255."""
    rows = b"".join(b"\x00" + bytes(pixel(x, y) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
            + chunk(b"IEND", b""))


def form_page(plate, boxes):
    def pixel(x, y):
        if x < 8 or y < 8 or x >= 416 or y >= 540:
            return 255
        if x in (8, 415) or y in (8, 539) or y == 40:
            return 0
        for bx, by in boxes:
            if bx <= x < bx + 120 and by <= y < by + 24 and (x in (bx, bx + 119) or y in (by, by + 23)):
                return 0
        if 16 <= y < 32 and 16 <= x < 16 + 12 * plate and (x // 4) % 3:
            return 64
        return 255
    return png(424, 548, pixel)


def logo():
    def pixel(x, y):
        cx, cy = x - 24, y - 24
        return 40 if cx * cx + cy * cy <= 400 and not (abs(cx) < 4 or abs(cy) < 4) else 255
    return png(48, 48, pixel)


# ---------------------------------------------------------------- edit checks

def edit_check_tokens():
    """The study's edit checks as the server delivers them: a version 1 token stream of

        number MaxWeight()
        {
            return 250;
        }

    (the source is in ecsrc/limits.ec)."""
    def text(code, value):
        return bytes([code]) + value.encode() + b"\0"
    end_of_line = bytes([1])
    return (text(3, "limits.ec")
            + bytes([66]) + text(78, "MaxWeight") + bytes([98, 99]) + end_of_line
            + bytes([100]) + end_of_line
            + bytes([14, 97, 250, 79, ord(";")]) + end_of_line
            + bytes([101]) + end_of_line)


# ---------------------------------------------------------------- record tree subjects
# Enough subjects at the three sites that the data view's record tree has depth: an
# enrollment page for each, most with baseline vital signs, some with weekly visits,
# adverse events and missed pages, in every record status. Ids 1101-1220, 2101-2200
# and 3101-3130, apart from the hand-written subjects; the files are written afresh
# each run and the other records are never touched.

TREE_SUBJECTS = [(1, 1101, 120), (2, 2101, 100), (3, 3101, 30)]
TREE_INITIALS = "ABCDEFGHJKLMNPRSTVWZ"


def tree_random(seed):
    """A small linear congruential generator, so every run writes the same files."""
    state = [seed]

    def draw(n):
        state[0] = (state[0] * 1103515245 + 12345) % 2147483648
        return (state[0] // 65536) % n
    return draw


def tree_record_files():
    """File name -> text of the generated subjects' records."""
    draw = tree_random(254)
    files = {}

    def record(subject, visit, plate, status, level, values, day):
        created = "26/%02d/%02d 09:%02d:00" % (1 + day // 28, 1 + day % 28, draw(60))
        if status == 0:
            line = "d|0|%d|0000/0000000|254|%d|%d|%d|1|Visit not done.|%s|%s" % (
                level, plate, visit, subject, created, created)
        else:
            line = "d|%d|%d|0000/0000000|254|%d|%d|%d|%s|1|%s|%s|" % (
                status, level, plate, visit, subject, "|".join(str(v) for v in values), created, created)
        files["%d-%d-%d.rec" % (subject, visit, plate)] = line + "\n"

    def status():
        roll = draw(20)
        return 2 if roll < 3 else 3 if roll < 5 else 1

    for site, first, count in TREE_SUBJECTS:
        for subject in range(first, first + count):
            day = draw(150)
            initials = "".join(TREE_INITIALS[draw(len(TREE_INITIALS))] for _ in range(3))
            date = "2026/%02d/%02d" % (1 + day // 28, 1 + day % 28)
            birth = "19%02d/%02d/%02d" % (40 + draw(60), 1 + draw(12), 1 + draw(28))
            record(subject, 0, 1, status(), 1 + draw(2), [date, initials, birth, 1 + draw(2), 1], day)
            if draw(10) < 7:
                weight = "%d.%d" % (50 + draw(50), draw(10))
                vitals = [date, "%02d:%02d" % (8 + draw(8), draw(60)), weight, 150 + draw(50),
                          110 + draw(40), 70 + draw(20), 55 + draw(40), ""]
                if draw(12) == 0:
                    record(subject, 1, 2, 0, 1, [], day + 7)
                else:
                    record(subject, 1, 2, status(), 1, vitals, day + 7)
                    if draw(10) < 4:
                        record(subject, 10, 2, status(), 1, vitals, day + 14)
                    if draw(10) < 2:
                        record(subject, 1, 4, status(), 1,
                               ["Headache", 1 + draw(3), 0, 10 + draw(80), date, "", 0, 0, "", ""], day + 8)
    return files


def write_tree_records():
    records = os.path.join(DEMO, "records")
    for name, text in tree_record_files().items():
        write(os.path.join(records, name), text)
# ---------------------------------------------------------------- records
# The records that the hand-written files of records/ do not hold: more subjects at all
# three sites and the test site, follow-up visits, paper pages with their images, a missed
# page, queries (one on the masked comment), reasons, records of secondary status, the
# queue of new pages, the image log and the audit trail of every record. Files that
# exist are never rewritten by hand here: the generated ones carry a "g-" free name.

def stamp(day, clock):
    """Record stamps are "yy/MM/dd HH:mm:ss"."""
    return "%s %s" % (day[2:], clock)


def data_line(status, level, image, plate, visit, subject, values, created, modified):
    fields = [str(status), str(level), image, "254", str(plate), str(visit), str(subject)]
    fields += [str(v) for v in values] + ["1", created, modified]
    return "d|" + "|".join(fields) + "|"


def missed_line(level, plate, visit, subject, code, text, created):
    return "d|0|%d|0000/0000000|254|%d|%d|%d|%d|%s|%s|%s" % (level, plate, visit, subject, code, text,
                                                             created, created)


def query_line(status, level, image, plate, visit, subject, position, site, name, value, problem, detail,
               created, modified="", resolved="", usage=1, reply="", note=""):
    fields = [status, level, image, 254, plate, visit, subject, position - 2, site, "", "", reply, name, value,
              problem, 1, detail, note, created, modified or created, resolved, usage]
    return "q|" + "|".join(str(f) for f in fields)


def reason_line(status, level, image, plate, visit, subject, position, code, text, created):
    fields = [status, level, image, 254, plate, visit, subject, position - 2, code, text, created, created]
    return "r|" + "|".join(str(f) for f in fields)


def generated_records():
    """(subject, visit, plate) -> lines of the generated records."""
    r = {}
    n = "0000/0000000"
    # Site 1.
    r[(1003, 0, 1)] = [data_line(1, 2, n, 1, 0, 1003, ["2026/03/20", "MNO", "1985/02/11", 1, 1],
                                 stamp("2026/03/20", "10:00:00"), stamp("2026/03/20", "10:05:00"))]
    r[(1003, 1, 2)] = [
        data_line(1, 2, n, 2, 1, 1003, ["2026/03/27", "08:45", "88.4", 181, 142, 91, 77, "Arrived late"],
                  stamp("2026/03/27", "09:00:00"), stamp("2026/03/28", "11:30:00")),
        reason_line(1, 2, n, 2, 1, 1003, 9, "TYPO", "Weight re-read from the scale print-out.",
                    stamp("2026/03/28", "11:30:00"))]
    r[(1003, 10, 2)] = [
        data_line(2, 1, n, 2, 10, 1003, ["2026/04/03", "08:50", "87.9", 181, 139, 88, 74, "Subject fasting"],
                  stamp("2026/04/03", "09:00:00"), stamp("2026/04/03", "09:10:00")),
        query_line(1, 1, n, 2, 10, 1003, 9, 1, "Weight", "87.9", 3, "Weight differs from the baseline trend.",
                   stamp("2026/04/04", "10:00:00")),
        query_line(1, 1, n, 2, 10, 1003, 14, 1, "Comment", "Subject fasting", 31,
                   "Comment does not match the source notes.", stamp("2026/04/04", "10:05:00"))]
    r[(1003, 11, 3)] = [data_line(1, 1, "2615/0041001", 3, 11, 1003,
                                  ["2026/04/10", "09:05", "87.0", 181, 135, 85, 72],
                                  stamp("2026/04/10", "12:00:00"), stamp("2026/04/10", "12:00:00"))]
    r[(1003, 1, 4)] = [data_line(1, 1, "2614/0038002", 4, 1, 1003,
                                 ["Dizziness", 2, 0, 40, "2026/03/29", "", 0, 0, "", ""],
                                 stamp("2026/04/01", "14:00:00"), stamp("2026/04/01", "14:00:00"))]
    r[(1003, 10, 6)] = [data_line(1, 2, n, 6, 10, 1003, ["Dizziness", 1, 0, 15, "2026/03/29", "Resolved"],
                                  stamp("2026/04/03", "09:20:00"), stamp("2026/04/03", "09:20:00"))]
    r[(1004, 0, 1)] = [data_line(1, 1, n, 1, 0, 1004, ["2026/03/23", "PQR", "1972/09/30", 2, 1],
                                 stamp("2026/03/23", "15:00:00"), stamp("2026/03/23", "15:00:00"))]
    r[(1004, 1, 2)] = [missed_line(1, 2, 1, 1004, 2, "Subject was ill and did not attend.",
                                   stamp("2026/03/30", "16:00:00"))]
    r[(1004, 90, 5)] = [data_line(1, 1, n, 5, 90, 1004, ["2026/04/15", 3, "Dr. Ada Vale", "2026/04/15", "Final"],
                                  stamp("2026/04/15", "09:00:00"), stamp("2026/04/15", "09:00:00"))]
    r[(1005, 0, 1)] = [
        data_line(2, 1, n, 1, 0, 1005, ["2026/04/02", "STU", "", 2, 1],
                  stamp("2026/04/02", "11:00:00"), stamp("2026/04/02", "11:00:00")),
        query_line(1, 1, n, 1, 0, 1005, 9, 1, "Date of birth", "", 1, "Date of birth is missing.",
                   stamp("2026/04/02", "11:30:00"), usage=2, note="Ask the site by phone.")]
    r[(1005, 1, 2)] = [data_line(1, 1, n, 2, 1, 1005, ["2026/04/09", "10:00", "", 168, 120, 80, "", ""],
                                 stamp("2026/04/09", "10:15:00"), stamp("2026/04/09", "10:15:00"))]
    # Site 2.
    r[(2003, 0, 1)] = [
        data_line(1, 1, n, 1, 0, 2003, ["2026/04/06", "VWX", "1999/12/31", 2, 1],
                  stamp("2026/04/06", "09:00:00"), stamp("2026/04/07", "10:00:00")),
        query_line(5, 1, n, 1, 0, 2003, 9, 2, "Date of birth", "1999/12/31", 2, "Please confirm the year.",
                   stamp("2026/04/06", "12:00:00"), stamp("2026/04/07", "10:00:00"), stamp("2026/04/07", "10:00:00"),
                   reply="Confirmed against the passport."),
        reason_line(1, 1, n, 1, 0, 2003, 9, "SOURCE", "Corrected from the passport.", stamp("2026/04/07", "10:00:00"))]
    r[(2003, 1, 2)] = [data_line(1, 1, n, 2, 1, 2003, ["2026/04/13", "13:15", "61.0", 165, 118, 76, 64, "007"],
                                 stamp("2026/04/13", "13:30:00"), stamp("2026/04/13", "13:30:00"))]
    r[(2003, 10, 2)] = [data_line(5, 3, n, 2, 10, 2003, ["2026/04/20", "13:00", "60.5", 165, 121, 79, 66, "1e5"],
                                  stamp("2026/04/20", "13:10:00"), stamp("2026/04/22", "08:00:00"))]
    r[(2003, 1, 4)] = [data_line(1, 1, "2616/0051001", 4, 1, 2003,
                                 ["Rash", 1, 0, 10, "2026/04/14", "Headache", 3, 1, 80, "2026/04/15"],
                                 stamp("2026/04/17", "10:00:00"), stamp("2026/04/17", "10:00:00"))]
    r[(2003, 90, 5)] = [
        data_line(4, 3, n, 5, 90, 2003, ["2026/05/30", 1, "Dr. Ben Oru", "2026/05/30", "Approved"],
                  stamp("2026/05/30", "15:00:00"), stamp("2026/05/31", "09:00:00")),
        reason_line(2, 3, n, 5, 90, 2003, 8, "LATE", "Termination entered after the visit window.",
                    stamp("2026/05/31", "09:00:00"))]
    r[(2004, 0, 1)] = [data_line(1, 1, n, 1, 0, 2004, ["2026/04/20", "YZA", "1960/06/06", 1, 1],
                                 stamp("2026/04/20", "08:30:00"), stamp("2026/04/20", "08:30:00"))]
    r[(2004, 10, 2)] = [missed_line(1, 2, 10, 2004, 1, "Visit not done.", stamp("2026/05/04", "17:00:00"))]
    # The training site's test subjects.
    r[(3001, 0, 1)] = [data_line(1, 1, n, 1, 0, 3001, ["2026/02/10", "TST", "1990/01/01", 1, 1],
                                 stamp("2026/02/10", "10:00:00"), stamp("2026/02/10", "10:00:00"))]
    r[(3001, 1, 2)] = [data_line(1, 1, n, 2, 1, 3001, ["2026/02/17", "10:00", "70.0", 170, 120, 80, 70, "Training"],
                                 stamp("2026/02/17", "10:10:00"), stamp("2026/02/17", "10:10:00"))]
    return r


# The new-record queue: keys, then arrival, sender and pages of pages waiting for entry.
NEW_RECORDS = [
    "3|1|2617/0060001|254|3|12|1003|2026/04/22 09:15:00|+1 555 0101|1",
    "3|1|2617/0060002|254|4|10|1003|2026/04/22 09:15:00|+1 555 0101|1",
    "3|1|2618/0062001|254|3|10|2004|2026/04/29 14:40:00|+1 555 0201|1",
]

# The image log: arrival key, pages, arrival time (Qt text date), sender.
IMAGE_LOG = [
    "2614/0038|2|Wed Apr 1 13:50:00 2026|+1 555 0101",
    "2615/0041|1|Fri Apr 10 11:55:00 2026|+1 555 0101",
    "2616/0051|1|Fri Apr 17 09:40:00 2026|+1 555 0201",
    "2617/0060|2|Wed Apr 22 09:15:00 2026|+1 555 0101",
    "2618/0062|1|Wed Apr 29 14:40:00 2026|+1 555 0201",
]


def audit_lines(records):
    """An audit trail: every value of every record entered by its creator, and the
    queries and reasons created; changes where a reason says so."""
    users = {1: "entry", 2: "entry", 3: "monitor"}
    out = []
    for (subject, visit, plate), lines in sorted(records.items()):
        for line in lines:
            kind, rest = line[:2], line[2:]
            values = rest.rstrip("|").split("|")
            if kind == "d|":
                created = values[-2]
                day, clock = created.split(" ")
                date = "20" + day.replace("/", "")
                hms = clock.replace(":", "")
                user = users.get(subject // 1000, "tester")
                status = int(values[0])
                level = int(values[1])
                if status == 0:
                    out.append("N|%s|%s|%s|%d|%d|%d|0|0|0|%d|0|%s|%s||||||" % (
                        date, hms, user, subject, visit, plate, level, values[7], values[8]))
                    continue
                for position in range(7, len(values) - 3):
                    if values[position] == "":
                        continue
                    out.append("N|%s|%s|%s|%d|%d|%d|0|0|%d|%d|0|||%s|%s|%d|||" % (
                        date, hms, user, subject, visit, plate, status, level, "", values[position],
                        position + 1))
            elif kind == "q|":
                created = values[18]
                day, clock = created.split(" ")
                out.append("N|20%s|%s|monitor|%d|%d|%d|1|0|%s|%s|0|%s|%s|||%d|||" % (
                    day.replace("/", ""), clock.replace(":", ""), subject, visit, plate, values[0], values[1],
                    values[14], values[21], int(values[7]) + 3))
            elif kind == "r|":
                created = values[10]
                day, clock = created.split(" ")
                date, hms = "20" + day.replace("/", ""), clock.replace(":", "")
                out.append("C|%s|%s|entry|%d|%d|%d|0|0|1|%s|0|||%s|%s|%d|||" % (
                    date, hms, subject, visit, plate, values[1], "", "", int(values[7]) + 3))
                out.append("N|%s|%s|entry|%d|%d|%d|-1|0|%s|%s|0|%s|%s|||%d|||" % (
                    date, hms, subject, visit, plate, values[0], values[1], values[8], values[9],
                    int(values[7]) + 3))
    return out


def read_hand_written_records():
    records = {}
    folder = os.path.join(DEMO, "records")
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".rec") or name.startswith("g-"):
            continue
        subject, visit, plate = (int(x) for x in name[:-4].split("-"))
        with open(os.path.join(folder, name)) as f:
            records[(subject, visit, plate)] = [l.rstrip("\n") for l in f if l.strip()]
    return records


def write_records():
    folder = os.path.join(DEMO, "records")
    generated = generated_records()
    for (subject, visit, plate), lines in generated.items():
        write(os.path.join(folder, "g-%d-%d-%d.rec" % (subject, visit, plate)), "\n".join(lines) + "\n")
    everything = read_hand_written_records()
    everything.update(generated)
    write(os.path.join(folder, "newrecords"), "\n".join(NEW_RECORDS) + "\n")
    write(os.path.join(folder, "imagelog"), "\n".join(IMAGE_LOG) + "\n")
    write(os.path.join(folder, "audittrail"), "\n".join(audit_lines(everything)) + "\n")


def write(path, data):
    mode = "w" if isinstance(data, str) else "wb"
    with open(path, mode) as f:
        f.write(data)


def main():
    write(os.path.join(DEMO, "setup"), json.dumps(build(), indent=1, ensure_ascii=False) + "\n")
    write(os.path.join(DEMO, "logo"), logo())
    write(os.path.join(DEMO, "editchecks"), edit_check_tokens())
    images = os.path.join(DEMO, "images")
    os.makedirs(images, exist_ok=True)
    for number, _desc, _ecrf, refs, _extra in PLATES:
        boxes = [(200, 60 + 40 * i) for i in range(12)]
        write(os.path.join(images, "plt%03d.png" % number), form_page(number, boxes))
    # Visits 10 to 12 of the vital signs use a background of their own (see crfbkgdmap).
    write(os.path.join(images, "plt002_10.png"), form_page(2, [(200, 60 + 40 * i) for i in range(4)]))
    write_tree_records()
    write_records()


if __name__ == "__main__":
    main()
