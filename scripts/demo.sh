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

source "$root/scripts/demo-server.sh"
start_demo_server "$server_bin" "$client_dir" demo
echo "Demo login for this run: user \"demo\", password \"$password\""
echo
# The client programs keep their saved passwords in this run's folder, not the user's own.
export XDG_CONFIG_HOME="$work/config"
status=0
printf '%s\n%s\n' "$password" "$password" | "$keyring_bin" -add "$server:demo" || status=$?
echo
if ((status == 0)); then
    "$client_bin" -S "$server" -U demo "$study" || status=$?
fi

stop_demo_server
sleep 0.2 # let the server's last lines through
echo
if ((status == 0)); then
    echo "Demo finished: saved password, login, study loading and requests through the console session."
else
    echo "Demo failed (exit status $status)." >&2
fi
exit "$status"
