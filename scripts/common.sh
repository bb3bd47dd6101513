# Shared by scripts/test and scripts/demo. Sourced, not run.

ENLAZURES_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ENLAZURES_BUILD=${ENLAZURES_BUILD:-$ENLAZURES_ROOT/build}

# Runs a command as root: directly when we are root, through sudo otherwise.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

# Installs whatever is missing from scripts/packages.txt; does nothing when all are there.
install_packages() {
    local wanted missing=()
    mapfile -t wanted < <(grep -Ev '^[[:space:]]*(#|$)' "$ENLAZURES_ROOT/scripts/packages.txt")
    for package in "${wanted[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installing: ${missing[*]}"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q </dev/null
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
        "${missing[@]}" </dev/null
}

# Configures and builds the whole project into build/; warnings are errors.
build_project() {
    cmake -S "$ENLAZURES_ROOT" -B "$ENLAZURES_BUILD" -G Ninja -DENLAZURES_WERROR=ON </dev/null
    cmake --build "$ENLAZURES_BUILD" -j "$(nproc)" </dev/null
}

# Points unixODBC at the build tree's driver and data source files, where the built-in data
# source name resolves to the demo dictionary.
use_demo_data_source() {
    export ODBCSYSINI=$ENLAZURES_BUILD/demo
    export ODBCINI=$ENLAZURES_BUILD/demo/odbc.ini
}

# Full path of an ODBC driver library shipped by Debian.
odbc_driver_path() {
    local found
    found=$(find /usr/lib -path '*/odbc/*' -name "$1" 2>/dev/null | head -n 1)
    if [ -z "$found" ]; then
        echo "ODBC driver $1 not found" >&2
        return 1
    fi
    echo "$found"
}
