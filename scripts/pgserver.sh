# A throw-away PostgreSQL cluster for the tests. Sourced by scripts/test, not run.
# It listens only on a Unix socket inside its own temporary folder, holds database
# "enlazures" with schema pub (g_filec, g_filer) and the role rdrUSER that may only read it,
# and is told to the tests through ENLAZURES_TEST_PG_ADMIN and ENLAZURES_TEST_PG_READER.

PG_FOLDER=
PG_BIN=

# Runs a command as the cluster's owner: the postgres account when we are root (the server
# refuses to run as root), ourselves otherwise.
as_pg_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

start_pg_server() {
    PG_BIN=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
    PG_FOLDER=$(mktemp -d /tmp/enlazures-pg.XXXXXX)
    chmod 755 "$PG_FOLDER"
    if [ "$(id -u)" -eq 0 ]; then
        chown postgres:postgres "$PG_FOLDER"
    fi
    as_pg_owner "$PG_BIN/initdb" -D "$PG_FOLDER/data" -U postgres -E UTF8 --locale=C.UTF-8 \
        --auth-local=trust --auth-host=reject >"$PG_FOLDER/initdb.log" 2>&1 </dev/null ||
        { cat "$PG_FOLDER/initdb.log" >&2; return 1; }
    # The reading role has to give its password, as the program's data source does.
    cat >"$PG_FOLDER/hba.conf" <<HBA
local all postgres trust
local all all scram-sha-256
HBA
    chmod 644 "$PG_FOLDER/hba.conf"
    as_pg_owner "$PG_BIN/pg_ctl" -D "$PG_FOLDER/data" -l "$PG_FOLDER/server.log" -w -s \
        -o "-c listen_addresses='' -k $PG_FOLDER -p 5432 -c hba_file=$PG_FOLDER/hba.conf -c fsync=off" \
        start </dev/null || { cat "$PG_FOLDER/server.log" >&2; return 1; }
    as_pg_owner "$PG_BIN/psql" -q -v ON_ERROR_STOP=1 -h "$PG_FOLDER" -U postgres -d postgres \
        >/dev/null </dev/null <<'SQL'
CREATE ROLE "rdrUSER" LOGIN PASSWORD 'kavoMRT';
CREATE DATABASE enlazures;
SQL
    {
        cat <<'SQL'
CREATE SCHEMA pub;
GRANT USAGE ON SCHEMA pub TO "rdrUSER";
ALTER DEFAULT PRIVILEGES FOR ROLE postgres IN SCHEMA pub GRANT SELECT ON TABLES TO "rdrUSER";
SQL
        cat "$ENLAZURES_ROOT/tests/data/dictionary_schema.sql"
    } | as_pg_owner "$PG_BIN/psql" -q -v ON_ERROR_STOP=1 -h "$PG_FOLDER" -U postgres -d enlazures \
        >/dev/null

    local driver
    driver=$(odbc_driver_path psqlodbcw.so)
    local server="Driver=$driver;Servername=$PG_FOLDER;Port=5432;Database=enlazures"
    export ENLAZURES_TEST_PG_ADMIN="$server;UID=postgres;"
    export ENLAZURES_TEST_PG_READER="$server;UID=rdrUSER;PWD=kavoMRT;"
    export ENLAZURES_TEST_REQUIRE_PG=1
}

stop_pg_server() {
    if [ -n "$PG_FOLDER" ] && [ -d "$PG_FOLDER" ]; then
        as_pg_owner "$PG_BIN/pg_ctl" -D "$PG_FOLDER/data" -m immediate -w -s stop \
            >/dev/null 2>&1 </dev/null || true
        rm -rf "$PG_FOLDER"
    fi
}
