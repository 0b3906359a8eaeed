# Helpers shared by scripts/db and scripts/cluster for private MariaDB servers started
# without systemd; source it after common.sh.

database=tolvana_qerm
app_user=dunel

if [[ $EUID -eq 0 ]]; then
    admin_user=root
else
    admin_user=$(id -un)
fi

# admin_sql SOCKET [mariadb options...]: the admin over the socket with unix_socket
# authentication, so no password.
admin_sql() {
    local socket=$1
    shift
    mariadb --no-defaults --default-character-set=utf8mb4 --socket="$socket" \
        -u "$admin_user" "$@"
}

# pid_of PIDFILE: the live process the file names.
pid_of() {
    local pidfile=$1 pid
    [[ -s $pidfile ]] || return 1
    pid=$(<"$pidfile")
    [[ $pid =~ ^[0-9]+$ ]] && kill -0 "$pid" 2>/dev/null || return 1
    echo "$pid"
}

# answers SOCKET [SECONDS]: the server behind the socket answers a ping.
answers() {
    mariadb-admin --no-defaults --socket="$1" -u "$admin_user" \
        --connect-timeout="${2:-2}" ping >/dev/null 2>&1
}

port_in_use() {
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# free_port [WANTED] [TAKEN...]: WANTED when it is free, else a random free port; never
# one of TAKEN (ports handed out already but not bound yet).
free_port() {
    local wanted=${1:-} port tries low=32768 high
    shift || true
    # Below the ports the system hands out to outgoing connections (a node's group and
    # transfer links), which could take a port chosen here before its server binds it.
    read -r low high </proc/sys/net/ipv4/ip_local_port_range 2>/dev/null || true
    ((low > 12000)) || low=32768
    local taken=" $* "
    if [[ $wanted =~ ^[0-9]+$ && $taken != *" $wanted "* ]] && ! port_in_use "$wanted"; then
        echo "$wanted"
        return
    fi
    for ((tries = 0; tries < 100; tries++)); do
        port=$((10000 + RANDOM % (low - 10000)))
        [[ $taken == *" $port "* ]] && continue
        port_in_use "$port" || { echo "$port"; return; }
    done
    die "no free TCP port found"
}

# initialise_datadir DATADIR LOG: the system tables of a new server.
initialise_datadir() {
    local datadir=$1 log=$2
    [[ -d $datadir/mysql ]] && return
    say "initialising $datadir"
    local who=()
    if [[ $EUID -eq 0 ]]; then
        who=(--user=root)
    else
        who=(--auth-root-socket-user="$admin_user")
    fi
    if ! mariadb-install-db --no-defaults --datadir="$datadir" "${who[@]}" \
        --auth-root-authentication-method=socket --skip-test-db \
        --skip-name-resolve >"$log" 2>&1; then
        tail -n 20 "$log" >&2
        die "mariadb-install-db failed (log: $log)"
    fi
}

# await_server SOCKET PID TENTHS: 0 once it answers, 1 when the process ended, 2 when
# it did not answer in time.
await_server() {
    local socket=$1 pid=$2 tenths=$3 i
    for ((i = 0; i < tenths; i++)); do
        answers "$socket" 1 && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 2
}

# stop_pid PIDFILE SOCKET LABEL: a clean shutdown, killed after a minute.
stop_pid() {
    local pidfile=$1 socket=$2 label=$3 pid i
    if ! pid=$(pid_of "$pidfile"); then
        say "not running ($label)"
        return 0
    fi
    mariadb-admin --no-defaults --socket="$socket" -u "$admin_user" --connect-timeout=2 \
        shutdown >/dev/null 2>&1 || kill -TERM "$pid" 2>/dev/null || true
    for ((i = 0; i < 600; i++)); do
        kill -0 "$pid" 2>/dev/null || { say "stopped ($label)"; return 0; }
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    die "server $pid did not stop within 60 s; killed"
}

user_count() {
    admin_sql "$1" -N -B -e "select count(*) from mysql.user where User='$app_user' \
and Host in ('127.0.0.1','localhost')"
}

# write_config CONFIG HOST PORT PASSWORD: rewrites [database] host/port/password and keeps
# every other line.
write_config() {
    local config=$1 host=$2 port=$3 password=$4 tmp line section="" done_keys=""
    mkdir -p "$(dirname "$config")"
    tmp=$(umask 077 && mktemp "$config.XXXXXX")
    {
        if [[ -s $config ]]; then
            while IFS= read -r line || [[ -n $line ]]; do
                if [[ $line =~ ^[[:space:]]*\[(.*)\] ]]; then
                    [[ $section == database ]] && emit_missing "$host" "$port" "$password" "$done_keys"
                    section=${BASH_REMATCH[1]}
                elif [[ $section == database && $line =~ ^[[:space:]]*(host|port|password)[[:space:]]*= ]]; then
                    local key=${BASH_REMATCH[1]}
                    done_keys+=" $key"
                    case $key in
                    host) line=host=$host ;;
                    port) line=port=$port ;;
                    password) line=password=$password ;;
                    esac
                fi
                printf '%s\n' "$line"
            done <"$config"
            if [[ $section == database ]]; then
                emit_missing "$host" "$port" "$password" "$done_keys"
            elif ! grep -q '^[[:space:]]*\[database\]' "$config"; then
                printf '[database]\n'
                emit_missing "$host" "$port" "$password" ""
            fi
        else
            printf '[database]\nhost=%s\nport=%s\npassword=%s\n' "$host" "$port" "$password"
            printf '[reports]\nfolder=\n[update]\nserver=\n[trace]\nstatements=false\n'
        fi
    } >"$tmp"
    chmod 600 "$tmp"
    mv -f "$tmp" "$config"
}

emit_missing() {
    local host=$1 port=$2 password=$3 have=$4
    [[ $have == *" host"* ]] || printf 'host=%s\n' "$host"
    [[ $have == *" port"* ]] || printf 'port=%s\n' "$port"
    [[ $have == *" password"* ]] || printf 'password=%s\n' "$password"
}

# provision SOCKET CONFIG HOST PORT: the database, the user dunel with the settings file's
# password (a new random one when there is none), the schema and the migrations; then
# the settings file.
provision() {
    local socket=$1 config=$2 host=$3 port=$4 password=""
    admin_sql "$socket" -e "create database if not exists $database \
character set utf8mb4 collate utf8mb4_unicode_ci"

    if [[ -s $config && $(user_count "$socket") == 2 ]]; then
        password=$(ini_get "$config" database password)
    fi
    # Base64 of 18 random bytes: 24 letters and digits, safe in SQL and INI.
    [[ -n $password ]] || password=$(head -c 18 /dev/urandom | base64 | tr '+/' 'Zz')
    [[ $password != *"'"* && $password != *\\* ]] ||
        die "the password in $config has a quote or backslash; remove it to get a new one"

    # The password goes to the client on stdin, never on a command line.
    local name sql=""
    for name in 127.0.0.1 localhost; do
        sql+="create user if not exists '$app_user'@'$name' identified by '$password';"
        sql+="alter user '$app_user'@'$name' identified by '$password';"
        sql+="grant all privileges on $database.* to '$app_user'@'$name';"
    done
    printf '%s\n' "$sql" | admin_sql "$socket"
    write_config "$config" "$host" "$port" "$password"

    admin_sql "$socket" "$database" <"$project_root/db/schema.sql"
    migrate "$socket"
}

# Every migration checks what it finds, so running them all again changes nothing.
migrate() {
    local socket=$1 file
    for file in "$project_root"/db/migrations/*.sql; do
        [[ -e $file ]] || continue
        admin_sql "$socket" "$database" <"$file" || die "migration $(basename "$file") failed"
        say "migration $(basename "$file") applied"
    done
}
