# Shared helpers for the scripts in scripts/; source it, don't run it.

project_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

die() {
    echo "${0##*/}: $*" >&2
    exit 1
}

say() {
    echo "${0##*/}: $*"
}

# ini_get FILE SECTION KEY: prints the value, or nothing when absent.
ini_get() {
    local file=$1 section=$2 key=$3 line current=""
    [[ -r $file ]] || return 0
    while IFS= read -r line || [[ -n $line ]]; do
        line=${line%$'\r'}
        if [[ $line =~ ^[[:space:]]*\[(.*)\][[:space:]]*$ ]]; then
            current=${BASH_REMATCH[1]}
        elif [[ $current == "$section" && $line =~ ^[[:space:]]*([^=]*[^=[:space:]])[[:space:]]*=(.*)$ ]]; then
            if [[ ${BASH_REMATCH[1]} == "$key" ]]; then
                printf '%s\n' "${BASH_REMATCH[2]#"${BASH_REMATCH[2]%%[![:space:]]*}"}"
                return 0
            fi
        fi
    done <"$file"
}

# The settings file the program would read when TOLVANA_CONFIG is unset.
default_config() {
    echo "$project_root/.local/tolvana.conf"
}

# mawk, Debian's default awk, runs the generators about twice as fast as gawk.
# The byte locale keeps their output the same wherever they run.
fast_awk() {
    LC_ALL=C "$(command -v mawk || command -v awk)" "$@"
}
