#!/usr/bin/env bash
# Installs the Debian package into this machine and checks that the installed viewer starts:
# under the X server in DISPLAY, against the demo dictionary of a build tree read through the
# installed SQLite extension, its main window must appear with no message box.
#   packaging/check-deb.sh PACKAGE.deb BUILD_TREE
# Needs root (or sudo), an X server in DISPLAY (default :99) and xdotool.
set -euo pipefail
deb=$(realpath "$1")
tree=$(realpath "$2")
display=${DISPLAY:-:99}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

fail() {
    echo "Package check FAILED: $*" >&2
    exit 1
}

# Missing dependencies make dpkg stop half-way; apt then brings them and finishes the install.
if ! as_root dpkg -i "$deb" >/dev/null 2>&1 </dev/null; then
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q >/dev/null </dev/null
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -f install -y -q >/dev/null </dev/null ||
        fail "apt-get -f install could not complete the installation of $deb"
fi
dpkg-query -W -f='${Status}' enlazures 2>/dev/null | grep -q 'install ok installed' ||
    fail "enlazures is not installed after dpkg -i"
for file in /usr/bin/enlazures /usr/bin/enlazures-doc /usr/bin/fsubclass2 \
    /usr/lib/enlazures/libenlazures_pubschema.so \
    /usr/share/applications/enlazures.desktop /usr/share/icons/hicolor/32x32/apps/enlazures.png \
    /usr/share/man/man1/enlazures.1.gz /usr/share/man/man1/enlazures-doc.1.gz \
    /usr/share/enlazures/dictionary/postgresql.sql /usr/share/enlazures/dictionary/sqlite.sql \
    /usr/share/enlazures/dictionary/mariadb.sql; do
    [ -e "$file" ] || fail "$file is missing"
done

work=$(mktemp -d)
pid=
cleanup() {
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# The build tree's driver definition and demo dictionary, with the installed extension.
driver=$(sed -n 's/^\[\(.*\)\]$/\1/p' "$tree/demo/odbcinst.ini" | head -n 1)
cat >"$work/odbc.ini" <<INI
[Lxsrzuo-21827f]
Description=Enlazures demo data dictionary
Driver=$driver
Database=$tree/demo/enlazures-demo.sqlite
LoadExt=/usr/lib/enlazures/libenlazures_pubschema.so
NoCreat=1
INI

# The program answers its message boxes into this file instead of waiting for a person, so a
# failed connection shows here instead of hanging the check.
messages=$work/messages.txt
env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb DISPLAY="$display" ODBCSYSINI="$tree/demo" \
    ODBCINI="$work/odbc.ini" ENLAZURES_MESSAGE_LOG="$messages" XDG_RUNTIME_DIR="$work" \
    /usr/bin/enlazures >"$work/output.txt" 2>&1 </dev/null &
pid=$!

window=
for _ in $(seq 100); do
    window=$(DISPLAY=$display xdotool search --onlyvisible --pid "$pid" --name '^Enlazures v' 2>/dev/null |
        head -n 1) || true
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
done
if [ -z "$window" ]; then
    cat "$work/output.txt" "$messages" >&2 2>/dev/null || true
    fail "the installed viewer showed no main window"
fi
title=$(DISPLAY=$display xdotool getwindowname "$window")
if [ -s "$messages" ]; then
    cat "$messages" >&2
    fail "the installed viewer showed a message box"
fi
kill -0 "$pid" 2>/dev/null || fail "the installed viewer ended by itself"

# The installed documentation generator, without a display, over the same dictionary.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ODBCSYSINI="$tree/demo" ODBCINI="$work/odbc.ini" \
    /usr/bin/enlazures-doc "$work/docs" >"$work/doc-output.txt" 2>&1 </dev/null || {
    cat "$work/doc-output.txt" >&2
    fail "the installed enlazures-doc failed"
}
[ -s "$work/docs/index.html" ] || fail "the installed enlazures-doc wrote no index.html"
echo "Package check: $(basename "$deb") installed; /usr/bin/enlazures shows \"$title\";" \
    "enlazures-doc wrote $(find "$work/docs" -name '*.html' | wc -l) pages"
