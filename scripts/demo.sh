#!/usr/bin/env bash
# The README's main job: a data manager exports the demo study. Installs what is
# missing, builds, starts the local study server with the demo study on a free loopback
# port and runs ZTextract as a user would, the password in the environment (never on the
# command line): it lists the plates, exports one plate as "|"-delimited text to the
# terminal and exports every plate with the metadata (queries, reasons, missed pages, new
# pages) into one workbook with its table of contents. The workbook is checked with
# openpyxl and its place printed; the server stops when the exports are done.
#
# The workbook goes to $ZT_DEMO_OUT (default: <build>/demo-export).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZT_BUILD_DIR:-$root/build}

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

server_bin="$build/studyserver/ZTstudyserver"
extract_dir="$build/tools/ZTextract"
extract_bin="$extract_dir/ZTextract"
study=$(sed -n 's/.*"number": *\([0-9]*\).*/\1/p' "$root/studyserver/studies/demo/study.json")
out_dir=${ZT_DEMO_OUT:-$build/demo-export}
workbook="$out_dir/demo-study.xlsx"

source "$root/scripts/demo-server.sh"
# The server writes its authority as CA.pem beside ZTextract, where console programs look for it.
start_demo_server "$server_bin" "$extract_dir" demo

# ZTextract takes its login from the environment when no -S, -U or -C is given.
export ZTSERVER="$server"
export ZTUSER=demo
export ZTPASSWD="$password"
# Saved passwords, if any were looked for, stay in this run's folder.
export XDG_CONFIG_HOME="$work/config"
echo "Local study server with the demo study (study $study) at $ZTSERVER, user \"$ZTUSER\"."

status=0
step() {
    echo
    printf '$ ZTextract'
    printf ' %q' "${@:2}"
    echo
    "$@" || status=$?
}

step "$extract_bin" -listplates all "$study"
((status == 0)) && step "$extract_bin" -Pnum 2 -h - "$study"
if ((status == 0)); then
    mkdir -p "$out_dir"
    step "$extract_bin" -Pnum all -h -x -toc "Table of Contents" -o "$workbook" "$study"
fi
unset ZTPASSWD

stop_demo_server
sleep 0.2 # let the server's last lines through

if ((status == 0)); then
    echo
    echo "The workbook went to: $workbook"
    # An independent reader opens it: every sheet the table of contents names is there.
    /usr/bin/python3 - "$workbook" <<'EOF' || status=$?
import sys
import warnings

warnings.simplefilter("ignore")
import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
sheets = book.worksheets
contents = [row[0] for row in sheets[0].iter_rows(min_row=3, values_only=True) if row and row[0]]
titles = [sheet.title for sheet in sheets[1:]]
print("openpyxl reads %d sheets:" % len(sheets))
for sheet in sheets:
    print("  %-32s %4d rows" % (sheet.title, sheet.max_row))
if len(contents) != len(titles):
    sys.exit("the table of contents lists %d sheets, the workbook has %d" % (len(contents), len(titles)))
empty = [sheet.title for sheet in sheets[1:] if sheet.max_row < 2]
if empty:
    sys.exit("sheets without rows: " + ", ".join(empty))
EOF
fi
echo
if ((status == 0)); then
    echo "Demo finished: plates listed, plate 2 exported as text, the study and its metadata exported to one workbook."
else
    echo "Demo failed (exit status $status)." >&2
fi
exit "$status"
