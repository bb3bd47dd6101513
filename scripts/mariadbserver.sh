# A throw-away MariaDB server for the tests. Sourced by scripts/test, not run.
# It has its own data folder, listens only on a Unix socket inside its own temporary folder
# (no TCP), holds database PUB and the user rdrUSER that may only read it, and is told to the
# tests through ENLAZURES_TEST_MARIADB_ADMIN and ENLAZURES_TEST_MARIADB_READER.
#
# Names: lower_case_table_names stays 0, the Linux default, so database and table names are
# compared as written. The program asks for PUB.g_filec and PUB.g_filer in those letters, so
# the database is PUB in capitals. The program's queries quote nothing but string literals,
# with apostrophes doubled, so ANSI_QUOTES is not needed; NO_BACKSLASH_ESCAPES is set for the
# reader's sessions (InitStmt) so that a backslash in a table code is an ordinary character,
# as the program's quoting assumes.

MARIADB_FOLDER=
MARIADB_PID=

# Runs a command as the server's owner: the mysql account when we are root, ourselves otherwise.
as_mariadb_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u mysql -- "$@"
    else
        "$@"
    fi
}

start_mariadb_server() {
    MARIADB_FOLDER=$(mktemp -d /tmp/enlazures-mariadb.XXXXXX)
    chmod 755 "$MARIADB_FOLDER"
    if [ "$(id -u)" -eq 0 ]; then
        chown mysql:mysql "$MARIADB_FOLDER"
    fi
    local socket=$MARIADB_FOLDER/mysqld.sock
    as_mariadb_owner mariadb-install-db --no-defaults --datadir="$MARIADB_FOLDER/data" \
        --auth-root-authentication-method=socket --skip-test-db \
        >"$MARIADB_FOLDER/install.log" 2>&1 </dev/null ||
        { cat "$MARIADB_FOLDER/install.log" >&2; return 1; }
    as_mariadb_owner /usr/sbin/mariadbd --no-defaults --datadir="$MARIADB_FOLDER/data" \
        --socket="$socket" --pid-file="$MARIADB_FOLDER/mysqld.pid" --skip-networking \
        --log-error="$MARIADB_FOLDER/server.log" --innodb-buffer-pool-size=32M \
        --innodb-log-file-size=16M --innodb-flush-log-at-trx-commit=0 --skip-log-bin \
        --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci \
        </dev/null >/dev/null 2>&1 &
    MARIADB_PID=$!
    local ready=
    for _ in $(seq 300); do
        if mariadb-admin --no-defaults --socket="$socket" -u root ping >/dev/null 2>&1; then
            ready=1
            break
        fi
        kill -0 "$MARIADB_PID" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$ready" ]; then
        cat "$MARIADB_FOLDER/server.log" >&2
        return 1
    fi
    # The administrator is root through the socket (peer authentication): the tests run as
    # root under scripts/test. Otherwise the server's owner is us, and so is its root.
    mariadb --no-defaults --socket="$socket" -u root >/dev/null </dev/null -e "
        CREATE DATABASE PUB CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin;
        CREATE USER 'rdrUSER'@'localhost' IDENTIFIED BY 'kavoMRT';
        GRANT SELECT ON PUB.* TO 'rdrUSER'@'localhost';"

    local driver
    driver=$(odbc_driver_path libmaodbc.so)
    local server="Driver=$driver;Socket=$socket;Charset=utf8mb4"
    # The administrator names no database: the tests drop and create PUB.
    export ENLAZURES_TEST_MARIADB_ADMIN="$server;UID=$(id -un);"
    export ENLAZURES_TEST_MARIADB_READER="$server;Database=PUB;UID=rdrUSER;PWD=kavoMRT;InitStmt=SET SESSION sql_mode=CONCAT(@@sql_mode,',NO_BACKSLASH_ESCAPES');"
    export ENLAZURES_TEST_REQUIRE_MARIADB=1
}

stop_mariadb_server() {
    if [ -n "$MARIADB_FOLDER" ] && [ -d "$MARIADB_FOLDER" ]; then
        # The server's own process id: the one started above is a shell around runuser.
        local server
        server=$(cat "$MARIADB_FOLDER/mysqld.pid" 2>/dev/null || true)
        if [ -n "$server" ]; then
            kill -KILL "$server" 2>/dev/null || true
        fi
        if [ -n "$MARIADB_PID" ]; then
            wait "$MARIADB_PID" 2>/dev/null || true
        fi
        rm -rf "$MARIADB_FOLDER"
    fi
    MARIADB_PID=
}
