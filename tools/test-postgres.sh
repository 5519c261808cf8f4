# Throwaway PostgreSQL 15 server for the server tests. Source this file, then:
#   ferrovane_pg_start   initialises a cluster in a temporary folder, starts it on 127.0.0.1,
#                        creates the roles, the test database and the benchmarks' database
#                        (bench/server fills it, apart from the tests' content) and exports
#                        the FERROVANE_TEST_PG_* variables the tests and benchmarks read
#   ferrovane_pg_stop    stops the server and removes the folder
# The roles' passwords are random for each start and live only in the environment.

ferrovane_pg_run() {
    if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

ferrovane_pg_start() {
    _bin=/usr/lib/postgresql/15/bin
    _port=${FERROVANE_TEST_PG_PORT:-5433}
    # The first port where nothing answers (pg_isready exits 2).
    while :; do
        _status=0
        pg_isready -q -h 127.0.0.1 -p "$_port" || _status=$?
        [ "$_status" -eq 2 ] && break
        _port=$((_port + 1))
    done
    FERROVANE_TEST_PG_DIR=$(mktemp -d /tmp/ferrovane-pg.XXXXXX) || return 1
    [ "$(id -u)" = 0 ] && chown postgres: "$FERROVANE_TEST_PG_DIR"
    ferrovane_pg_run "$_bin/initdb" -D "$FERROVANE_TEST_PG_DIR/data" -U postgres -E UTF8 \
        --locale=C --auth-local=trust --auth-host=scram-sha-256 \
        >"$FERROVANE_TEST_PG_DIR/initdb.log" 2>&1 || { cat "$FERROVANE_TEST_PG_DIR/initdb.log"; return 1; }
    ferrovane_pg_run "$_bin/pg_ctl" -D "$FERROVANE_TEST_PG_DIR/data" -l "$FERROVANE_TEST_PG_DIR/server.log" \
        -w -o "-k $FERROVANE_TEST_PG_DIR -h 127.0.0.1 -p $_port" start >/dev/null ||
        { cat "$FERROVANE_TEST_PG_DIR/server.log"; return 1; }

    _admin_pw=$(od -An -tx1 -N16 /dev/urandom | tr -d ' \n')
    _reader_pw=$(od -An -tx1 -N16 /dev/urandom | tr -d ' \n')
    ferrovane_pg_run psql -q -X -v ON_ERROR_STOP=1 -h "$FERROVANE_TEST_PG_DIR" -p "$_port" -U postgres -d postgres <<SQL || return 1
CREATE ROLE ferrovane_admin LOGIN CREATEROLE PASSWORD '$_admin_pw';
CREATE ROLE ferrovane_reader LOGIN PASSWORD '$_reader_pw';
GRANT pg_signal_backend TO ferrovane_admin;
SQL
    for _db in ferrovane_test ferrovane_bench; do
        ferrovane_pg_run psql -q -X -v ON_ERROR_STOP=1 -h "$FERROVANE_TEST_PG_DIR" -p "$_port" -U postgres -d postgres <<SQL || return 1
CREATE DATABASE $_db OWNER ferrovane_admin TEMPLATE template0 ENCODING 'UTF8'
    LC_COLLATE 'C' LC_CTYPE 'C';
REVOKE ALL ON DATABASE $_db FROM PUBLIC;
GRANT CONNECT ON DATABASE $_db TO ferrovane_reader;
\connect $_db
REVOKE ALL ON SCHEMA public FROM PUBLIC;
ALTER DEFAULT PRIVILEGES FOR ROLE ferrovane_admin GRANT USAGE ON SCHEMAS TO ferrovane_reader;
ALTER DEFAULT PRIVILEGES FOR ROLE ferrovane_admin GRANT SELECT ON TABLES TO ferrovane_reader;
SQL
    done

    export FERROVANE_TEST_PG_DIR
    export FERROVANE_TEST_PG_HOST=127.0.0.1
    export FERROVANE_TEST_PG_PORT="$_port"
    export FERROVANE_TEST_PG_DB=ferrovane_test
    export FERROVANE_TEST_PG_BENCH_DB=ferrovane_bench
    export FERROVANE_TEST_PG_USER=ferrovane_reader
    export FERROVANE_TEST_PG_PASSWORD="$_reader_pw"
    export FERROVANE_TEST_PG_ADMIN_USER=ferrovane_admin
    export FERROVANE_TEST_PG_ADMIN_PASSWORD="$_admin_pw"
    export FERROVANE_TEST_ODBC_DRIVER="PostgreSQL Unicode"
    unset _bin _port _status _admin_pw _reader_pw _db
}

ferrovane_pg_stop() {
    [ -n "${FERROVANE_TEST_PG_DIR:-}" ] || return 0
    ferrovane_pg_run /usr/lib/postgresql/15/bin/pg_ctl -D "$FERROVANE_TEST_PG_DIR/data" -m fast \
        -w stop >/dev/null 2>&1
    rm -rf "$FERROVANE_TEST_PG_DIR"
    unset FERROVANE_TEST_PG_DIR
}
