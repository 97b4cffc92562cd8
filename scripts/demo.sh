#!/usr/bin/env bash
# The README's main job: installs what is missing, builds, starts the local study server
# with the demo study on a free loopback port, saves this run's password with ZTkeyring
# and runs the demo client against the server: it logs in through the console session of
# the client library with the saved password, loads the demo study and shows a few
# requests. The server stops when the client is done.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZT_BUILD_DIR:-$root/build}

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

server_bin="$build/studyserver/ZTstudyserver"
client_dir="$build/studyserver/democlient"
client_bin="$client_dir/ZTdemo"
keyring_bin="$build/tools/ZTkeyring/ZTkeyring"
study=$(sed -n 's/.*"number": *\([0-9]*\).*/\1/p' "$root/studyserver/studies/demo/study.json")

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

# A password for this run only, never stored in the repository; shown once.
random_text=$(openssl rand -base64 18 | tr -dc 'A-Za-z0-9')
password="${random_text:0:14}7q"
(umask 077 && printf 'demo:%s\n' "$password" > "$work/users")
echo "Demo login for this run: user \"demo\", password \"$password\""
echo

# The server writes its authority as CA.pem beside the client, where client programs look for it.
"$server_bin" --port-file "$work/port" --users "$work/users" --ca-dir "$client_dir" \
    "$root/studyserver/studies/demo" > >(sed -u 's/^/  [server] /') 2>&1 &
server_pid=$!

for _ in $(seq 300); do
    [[ -s "$work/port" ]] && break
    if ! kill -0 "$server_pid" 2>/dev/null; then
        echo "demo: the study server did not start" >&2
        exit 1
    fi
    sleep 0.1
done
if [[ ! -s "$work/port" ]]; then
    echo "demo: the study server did not report its port" >&2
    exit 1
fi

server="127.0.0.1:$(cat "$work/port")"
# The client programs keep their saved passwords in this run's folder, not the user's own.
export XDG_CONFIG_HOME="$work/config"
status=0
printf '%s\n%s\n' "$password" "$password" | "$keyring_bin" -add "$server:demo" || status=$?
echo
if ((status == 0)); then
    "$client_bin" -S "$server" -U demo "$study" || status=$?
fi

kill -TERM "$server_pid" 2>/dev/null || true
wait "$server_pid" 2>/dev/null || true
server_pid=
sleep 0.2 # let the server's last lines through
echo
if ((status == 0)); then
    echo "Demo finished: saved password, login, study loading and requests through the console session."
else
    echo "Demo failed (exit status $status)." >&2
fi
exit "$status"
