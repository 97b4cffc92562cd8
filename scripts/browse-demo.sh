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

work=$(mktemp -d)
server_pid=
cleanup() {
    if [[ -n "$server_pid" ]] && kill -0 "$server_pid" 2>/dev/null; then
        kill -TERM "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

random_text=$(openssl rand -base64 18 | tr -dc 'A-Za-z0-9')
password="${random_text:0:14}7q"
(umask 077 && printf 'demo:%s\n' "$password" > "$work/users")

# The server writes its authority as CA.pem beside ZTbrowse, where ZTbrowse looks for it.
"$server_bin" --port-file "$work/port" --users "$work/users" --ca-dir "$browse_dir" \
    "$root/studyserver/studies/demo" > >(sed -u 's/^/  [server] /') 2>&1 &
server_pid=$!
for _ in $(seq 300); do
    [[ -s "$work/port" ]] && break
    if ! kill -0 "$server_pid" 2>/dev/null; then
        echo "browse-demo: the study server did not start" >&2
        exit 1
    fi
    sleep 0.1
done
if [[ ! -s "$work/port" ]]; then
    echo "browse-demo: the study server did not report its port" >&2
    exit 1
fi
server="127.0.0.1:$(cat "$work/port")"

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
