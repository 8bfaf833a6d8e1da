# Helpers for end-to-end runs of the real binaries in an 80x25 tmux window.
# Each test gets its own tmux server (socket) and scratch directory.

E2E_SOCKET="vantaro-e2e-$$"
E2E_DIR="$(mktemp -d /tmp/vantaro-e2e.XXXXXX)"
export LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=xterm-256color

tmx() { tmux -L "$E2E_SOCKET" -f /dev/null "$@"; }

e2e_cleanup() {
    tmx kill-server 2>/dev/null || true
    [ -n "${E2E_KEEP:-}" ] || rm -rf "$E2E_DIR" 2>/dev/null || true
}
trap e2e_cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "---- screen ----" >&2
    tmx capture-pane -p -t e2e >&2 2>/dev/null || true
    exit 1
}

# Starts an interactive shell in an 80x25 window, in the scratch directory.
start_shell() {
    tmx new-session -d -s e2e -x 80 -y 25 -c "$E2E_DIR" "env -i HOME=$E2E_DIR HISTFILE=/dev/null PATH=$PATH LANG=C.UTF-8 TERM=$TERM bash --norc --noprofile"
    tmx set -g status off
    tmx resize-window -t e2e -x 80 -y 25 2>/dev/null || true
    sleep 0.3
}

send() { tmx send-keys -t e2e "$@"; }
screen() { tmx capture-pane -p -t e2e; }
# Row N (1-based) of the window.
screen_row() { screen | sed -n "${1}p"; }

# Waits until the screen shows the fixed string $1, for at most $2 seconds.
wait_for() {
    local text="$1" limit="${2:-10}" i
    for ((i = 0; i < limit * 10; i++)); do
        screen | grep -qF -- "$text" && return 0
        sleep 0.1
    done
    fail "did not see '$text' within ${limit}s"
}

# Waits until a command run in the shell has finished: it prints a marker.
run_in_shell() {
    send "$1; echo E2E-DONE-\$?" Enter
}

# Waits until the screen no longer shows $1, for at most $2 seconds.
wait_gone() {
    local text="$1" limit="${2:-10}" i
    for ((i = 0; i < limit * 10; i++)); do
        screen | grep -qF -- "$text" || return 0
        sleep 0.1
    done
    fail "'$text' still shown after ${limit}s"
}

# $3 characters (default 1) from column $1 of row $2. Bash counts characters
# in a UTF-8 locale, where cut would count bytes.
screen_text() {
    local row
    row="$(screen_row "$2")"
    printf '%s' "${row:$(($1 - 1)):${3:-1}}"
}
screen_cell() { screen_text "$1" "$2" 1; }

# From a fresh start of the program to the main menu.
to_main_menu() {
    wait_for "para el grupo VAG" 10
    wait_for "I M P O R T A N T E" 10
    send x
    wait_for "M E N U     P R I N C I P A L" 5
}

# Simulator latencies short enough for whole backups in real time.
FAST_SIM="--latency syncAfterAddress=20000 --latency keyByte=2000 --latency complement=100 --latency nextByte=100 --latency blockStart=1000"
