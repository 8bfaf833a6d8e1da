#!/usr/bin/env bash
# The real console in a tmux pane: code page 437 shapes (and their ASCII
# stand-ins outside UTF-8), the 80x25 screen centred, the notice in a small
# terminal, PC keys, and the terminal given back on exit and on signals.
# Usage: terminal_e2e.sh BUILD_DIR SOURCE_DIR
set -u
BUILD=$(cd "${1:?build dir}" && pwd)
BIN="$BUILD/vantaro"
SOCK_BASE="vantaro-terminal-e2e-$$"
SOCK="$SOCK_BASE-0"
runs=0
WORK=$(mktemp -d)
failures=0

tm() { tmux -L "$SOCK" "$@"; }
cleanup() { tm kill-server 2>/dev/null; rm -rf "$WORK"; }
trap cleanup EXIT

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pane() { tm capture-pane -p -t t 2>/dev/null; }

# Waits up to $2 seconds for the pane to show the fixed text $1.
wait_for() {
    local deadline=$((SECONDS + $2))
    while ((SECONDS < deadline)); do
        pane | grep -qF -- "$1" && return 0
        sleep 0.2
    done
    return 1
}

# Starts the program in a fresh pane of $1 x $2 with locale $3 (and TERM $4).
start() {
    tm kill-server 2>/dev/null
    runs=$((runs + 1))
    SOCK="$SOCK_BASE-$runs"
    tm new-session -d -s t -x "$1" -y "$2" \
        "cd '$WORK' && env TERM=${4:-screen-256color} LC_ALL=$3 '$BIN' --simulate; echo EXIT=\$?; sleep 60"
}

command -v tmux >/dev/null || { echo "SKIP: tmux not installed"; exit 0; }
[ -x "$BIN" ] || { echo "FAIL: $BIN not built"; exit 1; }

# Not a terminal: refused before the screen is taken.
if "$BIN" --simulate </dev/null >"$WORK/out" 2>"$WORK/err"; then
    fail "ran without a terminal"
fi
grep -q terminal "$WORK/err" || fail "no message on stderr without a terminal: $(cat "$WORK/err")"

# UTF-8: the splash's shade characters, then the main menu's double box at
# column 11 of a 100-column pane (80 columns centred), accents as such.
start 100 30 C.UTF-8
wait_for "▒▒▒▒▒" 5 || fail "splash shades not shown: $(pane)"
# Brown is brown in 256 colours: the VGA colour, not the terminal's yellow.
tm capture-pane -p -e -t t | grep -qF $'\e[48;5;130m' || fail "splash background not brown"
wait_for "pulsad una tecla" 10 || fail "introduction not shown"
tm capture-pane -p -e -t t | grep -F "I M P O R T" | grep -qF $'\e[5m' || fail "title does not blink"
tm send-keys -t t Space
wait_for "╔══" 5 || fail "main menu box not shown: $(pane)"
line=$(pane | grep -F "╔══" | head -1)
prefix=${line%%╔*}
# The menu frame starts at column 2 of the 80.
[ ${#prefix} -eq 11 ] || fail "screen not centred: box starts after ${#prefix} columns"
pane | grep -qF "módulo" || fail "accented letter not shown"
# While it waits for a key the program must not use the CPU.
pid=$(tm list-panes -t t -F '#{pane_pid}')
prog=$(pgrep -P "$pid" -f vantaro | head -1)
if [ -n "$prog" ]; then
    t0=$(awk '{print $14 + $15}' "/proc/$prog/stat")
    sleep 1
    t1=$(awk '{print $14 + $15}' "/proc/$prog/stat")
    [ $((t1 - t0)) -le 5 ] || fail "busy while waiting for a key: $((t1 - t0)) ticks in 1 s"
else
    fail "program process not found"
fi
# Escape leaves at once (after the 1 s closing splash) with status 0.
tm send-keys -t t Escape
wait_for "EXIT=0" 5 || fail "Escape did not end the program: $(pane)"

# Signals: Ctrl-C with the system's handler, SIGTERM and SIGHUP end the
# program at its next wait with 128 + signal and the terminal given back.
for sig in INT TERM HUP; do
    start 100 30 C.UTF-8
    wait_for "▒▒▒▒▒" 5 || fail "splash not shown before SIG$sig"
    if [ $sig = INT ]; then
        tm send-keys -t t C-c
    else
        pid=$(tm list-panes -t t -F '#{pane_pid}')
        pkill -$sig -P "$pid" -f vantaro
    fi
    case $sig in INT) want=130 ;; TERM) want=143 ;; HUP) want=129 ;; esac
    wait_for "EXIT=$want" 3 || fail "SIG$sig: expected EXIT=$want: $(pane)"
    pane | grep -qF "▒" && fail "SIG$sig: screen left behind"
done

# Not UTF-8: ASCII stand-ins for boxes and accents. Eight colours: brown
# as the terminal's dim yellow.
start 100 30 C screen
wait_for "#####" 5 || fail "splash shades not drawn in ASCII: $(pane)"
tm capture-pane -p -e -t t | grep -qF $'\e[43m' || fail "splash background not dim yellow in 8 colours"
wait_for "pulsad una tecla" 10 || fail "introduction not shown in the C locale"
tm send-keys -t t Space
wait_for "+-----" 5 || fail "double box not drawn in ASCII: $(pane)"
pane | grep -qF "modulo comfort" || fail "accents not dropped in ASCII"
pane | grep -q '[^ -~]' && fail "non-ASCII output in the C locale"

# Too small: a notice, the program going on; grown to 80x25: the screen.
start 70 20 C.UTF-8
wait_for "80x25" 5 || fail "no notice in a small terminal: $(pane)"
tm resize-window -t t -x 80 -y 25 2>/dev/null
wait_for "▒▒▒▒▒" 5 || fail "screen not drawn after growing to 80x25: $(pane)"

if [ $failures -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "terminal e2e: all checks passed"
