# Sourced by the demo scripts: starts the local study server with the demo study on a
# free loopback port, with a password for this run only (never stored in the
# repository), and stops it when the script ends. Sets work (this run's folder),
# password, server ("127.0.0.1:<port>") and server_pid.
#
#   start_demo_server <server binary> <folder for CA.pem> <name for messages>

work=$(mktemp -d)
server_pid=
stop_demo_server() {
    if [[ -n "$server_pid" ]] && kill -0 "$server_pid" 2>/dev/null; then
        kill -TERM "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    server_pid=
}
cleanup() {
    stop_demo_server
    rm -rf "$work"
}
trap cleanup EXIT

start_demo_server() {
    local server_bin=$1 ca_dir=$2 name=$3
    local random_text
    random_text=$(openssl rand -base64 18 | tr -dc 'A-Za-z0-9')
    password="${random_text:0:14}7q"
    (umask 077 && printf 'demo:%s\n' "$password" > "$work/users")

    # The server writes its authority as CA.pem where the client programs look for it.
    "$server_bin" --port-file "$work/port" --users "$work/users" --ca-dir "$ca_dir" \
        "$root/studyserver/studies/demo" > >(sed -u 's/^/  [server] /') 2>&1 &
    server_pid=$!
    for _ in $(seq 300); do
        [[ -s "$work/port" ]] && break
        if ! kill -0 "$server_pid" 2>/dev/null; then
            echo "$name: the study server did not start" >&2
            exit 1
        fi
        sleep 0.1
    done
    if [[ ! -s "$work/port" ]]; then
        echo "$name: the study server did not report its port" >&2
        exit 1
    fi
    server="127.0.0.1:$(cat "$work/port")"
}
