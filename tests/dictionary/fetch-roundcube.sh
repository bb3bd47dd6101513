#!/bin/sh
# Unpacks Debian's roundcube-core into the folder given, for its database schemas. Does nothing
# when they are there already; when the package cannot be had, says why and leaves the folder
# without them, so that the tests that need them skip.
set -u
target=$1
schemas=$target/usr/share/roundcube/SQL
if [ -f "$schemas/postgres.initial.sql" ] && [ -f "$schemas/mysql.initial.sql" ] &&
    [ -f "$schemas/sqlite.initial.sql" ]; then
    exit 0
fi
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
if ! (cd "$work" && apt-get download roundcube-core) >"$work/download.log" 2>&1; then
    echo "roundcube-core could not be downloaded; the tests over its schemas will skip:"
    cat "$work/download.log"
    exit 0
fi
rm -rf "$target"
mkdir -p "$target"
dpkg-deb -x "$work"/roundcube-core_*.deb "$target"
echo "Unpacked $(ls "$work"/roundcube-core_*.deb | xargs basename) into $target"
