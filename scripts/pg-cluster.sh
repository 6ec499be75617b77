#!/usr/bin/env bash
# A private PostgreSQL cluster for the tests: initdb into a folder, listening
# on a Unix socket in that folder and, over TLS only, on a free TCP port of
# 127.0.0.1; run as an unprivileged user.
#
#   scripts/pg-cluster.sh start DIR    create and start a cluster in DIR (new or empty);
#                                      prints the connection URL (the socket) on stdout
#   scripts/pg-cluster.sh tls-url DIR  prints the URL of the same database over TLS:
#                                      postgresql://zel_owner:PASSWORD@localhost:PORT/zel
#                                      ?sslmode=verify-full&sslrootcert=DIR/ca.crt
#   scripts/pg-cluster.sh stop DIR     stop the cluster at once and remove DIR
#   scripts/pg-cluster.sh pause DIR    stop the server at once, keeping its data
#   scripts/pg-cluster.sh resume DIR   start a paused server again (on the same port)
#
# As root the cluster runs as the user "postgres" (from Debian's postgresql
# package); otherwise as the calling user. The superuser role is "zel_owner",
# trusted on the socket only (other roles need their password); the database
# is "zel". Over TCP every role logs in with its password (zel_owner's is
# made at random by start) and only over TLS: start makes a throw-away CA
# (DIR/ca.crt; its key is deleted once used), a certificate for localhost
# and 127.0.0.1 signed by it (DIR/server.crt) and a revocation list of the
# CA that revokes that certificate (DIR/revoked.crl, for tests of sslcrl). pause and resume let the tests take the server
# away from running sessions and give it back.
set -euo pipefail

usage() { echo "usage: $0 start|tls-url|stop|pause|resume DIR" >&2; exit 2; }
cmd="${1:-}"
dir="${2:-}"
[ -n "$cmd" ] && [ -n "$dir" ] || usage

pgbin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)"
[ -n "$pgbin" ] && [ -x "$pgbin/initdb" ] \
  || { echo "pg-cluster: PostgreSQL server binaries not found under /usr/lib/postgresql/*/bin" >&2; exit 3; }

run_as=()
if [ "$(id -u)" -eq 0 ]; then
  id postgres >/dev/null 2>&1 || { echo "pg-cluster: running as root but there is no user \"postgres\" to run the server" >&2; exit 3; }
  run_as=(runuser -u postgres --)
fi

# Starts the server on the port in DIR/port; answers pg_ctl's status.
server_try_start() {
  local port
  port="$(cat "$dir/port")"
  "${run_as[@]}" "$pgbin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-c listen_addresses='127.0.0.1' -c port=$port -c unix_socket_directories='$dir' -c fsync=off \
        -c ssl=on -c ssl_cert_file='$dir/server.crt' -c ssl_key_file='$dir/server.key'" start >/dev/null
}

server_start() {
  server_try_start || { cat "$dir/server.log" >&2; exit 1; }
}

# The server's socket is DIR/.s.PGSQL.PORT (one port for TCP and socket);
# the socket URL names no port, so libpq looks for DIR/.s.PGSQL.5432: a
# link of that name leads it to the server's socket.
link_socket() {
  local port
  port="$(cat "$dir/port")"
  "${run_as[@]}" ln -sfn ".s.PGSQL.$port" "$dir/.s.PGSQL.5432"
}

# A port of 127.0.0.1 that nothing listens on now (from a range below the
# ephemeral ports of outgoing connections).
free_port() {
  local port tries
  for tries in $(seq 1 50); do
    port=$((15000 + RANDOM % 17000))
    [ "$port" -ne 5432 ] || continue
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return 0
    fi
  done
  echo "pg-cluster: found no free TCP port" >&2
  return 1
}

# A throw-away CA and the server's certificate for localhost and 127.0.0.1,
# signed by it; the server's key readable by the server user only.
make_certificates() {
  local work="$dir/tls-work"
  mkdir -m 700 "$work"
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 7 \
    -subj "/CN=zel test CA" -addext "basicConstraints=critical,CA:TRUE" \
    -addext "keyUsage=critical,keyCertSign,cRLSign" \
    -keyout "$work/ca.key" -out "$dir/ca.crt" 2>"$work/openssl.log" \
    && openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj "/CN=localhost" \
      -keyout "$work/server.key" -out "$work/server.csr" 2>>"$work/openssl.log" \
    && printf '%s\n' "subjectAltName=DNS:localhost,IP:127.0.0.1" "basicConstraints=critical,CA:FALSE" \
      "keyUsage=critical,digitalSignature,keyEncipherment" "extendedKeyUsage=serverAuth" >"$work/server.ext" \
    && openssl x509 -req -in "$work/server.csr" -CA "$dir/ca.crt" -CAkey "$work/ca.key" -set_serial 2 \
      -days 7 -extfile "$work/server.ext" -out "$dir/server.crt" 2>>"$work/openssl.log" \
    || { cat "$work/openssl.log" >&2; rm -rf "$work"; exit 1; }
  # A revocation list of the CA that revokes the server's certificate: a
  # client given it (sslcrl) must refuse the server.
  touch "$work/index.txt"
  printf '%s\n' '[ca]' 'default_ca = zel' '[zel]' "database = $work/index.txt" 'default_md = sha256' \
    'default_crl_days = 7' >"$work/ca.cnf"
  openssl ca -config "$work/ca.cnf" -keyfile "$work/ca.key" -cert "$dir/ca.crt" -revoke "$dir/server.crt" \
    >>"$work/openssl.log" 2>&1 \
    && openssl ca -config "$work/ca.cnf" -keyfile "$work/ca.key" -cert "$dir/ca.crt" -gencrl \
      -out "$dir/revoked.crl" >>"$work/openssl.log" 2>&1 \
    || { cat "$work/openssl.log" >&2; rm -rf "$work"; exit 1; }
  mv "$work/server.key" "$dir/server.key"
  chmod 600 "$dir/server.key"
  chmod 644 "$dir/ca.crt" "$dir/server.crt" "$dir/revoked.crl"
  [ "$(id -u)" -ne 0 ] || chown postgres: "$dir/server.key" "$dir/server.crt" "$dir/ca.crt" "$dir/revoked.crl"
  rm -rf "$work"
}

case "$cmd" in
  start)
    mkdir -p "$dir"
    dir="$(cd "$dir" && pwd)"
    # The socket's path (DIR/.s.PGSQL.5432) must fit the 107 bytes of sun_path.
    [ ${#dir} -le 90 ] || { echo "pg-cluster: folder path too long for a Unix socket: $dir" >&2; exit 2; }
    if [ "$(id -u)" -eq 0 ]; then
      chown postgres: "$dir"
      # The server user must reach DIR through every folder above it.
      "${run_as[@]}" test -x "$dir" \
        || { echo "pg-cluster: user \"postgres\" cannot enter $dir (check the permissions of the folders above it)" >&2; exit 1; }
    fi
    "${run_as[@]}" "$pgbin/initdb" -D "$dir/data" -U zel_owner --auth=trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 \
      || { cat "$dir/initdb.log" >&2; exit 1; }
    # zel_owner is trusted on the socket; every other role logs in with its
    # password (so that the tests can meet a wrong one). Over TCP: TLS only
    # (no plain "host" line), every role with its password.
    printf '%s\n' 'local all zel_owner trust' 'local all all scram-sha-256' \
      'hostssl all all 127.0.0.1/32 scram-sha-256' >"$dir/data/pg_hba.conf"
    command -v openssl >/dev/null || { echo "pg-cluster: openssl is needed to make the TLS certificates" >&2; exit 3; }
    make_certificates
    # A port another cluster (or anything else) took between the look and
    # the start: try another.
    started=""
    for attempt in 1 2 3 4 5; do
      free_port >"$dir/port" || exit 1
      rm -f "$dir/server.log"
      if server_try_start 2>/dev/null; then
        started=1
        break
      fi
      grep -q "could not bind\|could not create any TCP/IP sockets\|Address already in use" "$dir/server.log" 2>/dev/null \
        || { cat "$dir/server.log" >&2; exit 1; }
    done
    [ -n "$started" ] || { cat "$dir/server.log" >&2; exit 1; }
    link_socket
    port="$(cat "$dir/port")"
    "${run_as[@]}" "$pgbin/createdb" -h "$dir" -U zel_owner zel
    # zel_owner's password for TCP (the socket keeps trusting it); given on
    # psql's input, not its command line, which other users can see.
    password="$(openssl rand -hex 16)"
    echo "ALTER ROLE zel_owner PASSWORD '$password'" \
      | "${run_as[@]}" "$pgbin/psql" -h "$dir" -U zel_owner -d zel -q -v ON_ERROR_STOP=1 >/dev/null
    (umask 077 && echo "postgresql://zel_owner:$password@localhost:$port/zel?sslmode=verify-full&sslrootcert=$dir/ca.crt" \
      >"$dir/tls.url")
    echo "postgresql://zel_owner@/zel?host=$dir"
    ;;
  tls-url)
    [ -f "$dir/tls.url" ] || { echo "pg-cluster: no TLS URL in $dir" >&2; exit 1; }
    cat "$dir/tls.url"
    ;;
  stop)
    if [ -f "$dir/data/postmaster.pid" ]; then
      "${run_as[@]}" "$pgbin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
    ;;
  pause)
    [ -d "$dir/data" ] || { echo "pg-cluster: no cluster in $dir" >&2; exit 1; }
    "${run_as[@]}" "$pgbin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null
    ;;
  resume)
    [ -d "$dir/data" ] || { echo "pg-cluster: no cluster in $dir" >&2; exit 1; }
    server_start
    link_socket
    ;;
  *)
    usage ;;
esac
