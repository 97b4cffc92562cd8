#!/usr/bin/env bash
# Tries ZTbrowse against the demo study: installs what is missing, builds, starts the
# local study server with the demo study on a free loopback port and a password made
# for this run (printed once), then starts ZTbrowse with that server in its server list.
# Log in as "demo"; the server stops when ZTbrowse is closed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZT_BUILD_DIR:-$root/build}

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

server_bin="$build/studyserver/ZTstudyserver"
browse_dir="$build/browse"
browse_bin="$browse_dir/ZTbrowse"

source "$root/scripts/demo-server.sh"
start_demo_server "$server_bin" "$browse_dir" browse-demo

# ZTbrowse keeps its settings in this run's folder, not the user's own, and finds the
# server already in its server list.
export XDG_CONFIG_HOME="$work/config"
settings="$XDG_CONFIG_HOME/ZTbrowse_db"
(umask 077 && mkdir -p "$settings" &&
    sqlite3 "$settings/ZTbrowse.db" \
        "CREATE TABLE SVRHISTORY (Key INTEGER PRIMARY KEY, Server TEXT); INSERT INTO SVRHISTORY VALUES (0, '$server');")

echo "ZTbrowse against the demo study at $server: log in as user \"demo\", password \"$password\""
status=0
"$browse_bin" || status=$?
exit "$status"
