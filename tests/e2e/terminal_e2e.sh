#!/usr/bin/env bash
# The real console in a tmux pane: the start screens, code page 437 shapes
# (and their ASCII stand-ins outside UTF-8), the 80x25 screen centred, no
# CPU used while waiting for a key, the notice in a small terminal, and the
# terminal given back on "q", Escape and on signals.
# Usage: terminal_e2e.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD="$(cd "$1" && pwd)"
BIN="$BUILD/vantaro"
source "$(dirname "$0")/tmux_lib.sh"
[ -x "$BIN" ] || fail "$BIN not built"

# Not a terminal: refused before the screen is taken.
if "$BIN" --simulate </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err"; then
    fail "ran without a terminal"
fi
grep -q terminal "$E2E_DIR/err" || fail "no message on stderr without a terminal: $(cat "$E2E_DIR/err")"

start_shell 100 30

# UTF-8: the splash's shade characters, then the main menu's double box at
# column 11 of a 100-column pane (80 columns centred), accents as such.
run_program "env TERM=screen-256color $BIN --simulate"
wait_for "▒▒▒▒▒" 5
wait_for "para el grupo VAG" 2
wait_for "0.1 Beta" 2
# Brown is brown in 256 colours: the VGA colour, not the terminal's yellow.
screen_escapes | grep -qF $'\e[48;5;130m' || fail "splash background not brown"
wait_for "pulsad una tecla" 10
screen_escapes | grep -F "I M P O R T" | grep -qF $'\e[5m' || fail "title does not blink"
send Space
wait_for "╔══" 5
line="$(screen | grep -F "╔══" | head -1)"
prefix="${line%%╔*}"
# The menu frame starts at column 2 of the 80.
[ ${#prefix} -eq 11 ] || fail "screen not centred: box starts after ${#prefix} columns"
wait_for "1. Operaciones módulo comfort" 1
# While it waits for a key the program must not use the CPU.
pid="$(program_pid)"
t0="$(awk '{print $14 + $15}' "/proc/$pid/stat")"
observe 1
t1="$(awk '{print $14 + $15}' "/proc/$pid/stat")"
[ $((t1 - t0)) -le 5 ] || fail "busy while waiting for a key: $((t1 - t0)) ticks in 1 s"
send q
expect_exit 0 5

# Signals: Ctrl-C with the system's handler, SIGTERM and SIGHUP end the
# program at its next wait with 128 + signal and the terminal given back.
for sig in INT TERM HUP; do
    run_program "env TERM=screen-256color $BIN --simulate"
    wait_for "▒▒▒▒▒" 5
    if [ $sig = INT ]; then
        send C-c
    else
        kill -$sig "$(program_pid)"
    fi
    case $sig in INT) want=130 ;; TERM) want=143 ;; HUP) want=129 ;; esac
    expect_exit $want 3
    screen | grep -qF "▒" && fail "SIG$sig: screen left behind"
done

# Not UTF-8: ASCII stand-ins for boxes and accents. Eight colours: brown
# as the terminal's dim yellow.
run_program "env TERM=screen LC_ALL=C $BIN --simulate"
wait_for "#####" 5
screen_escapes | grep -qF $'\e[43m' || fail "splash background not dim yellow in 8 colours"
wait_for "pulsad una tecla" 10
send Space
wait_for "+-----" 5
screen | grep -qF "modulo comfort" || fail "accents not dropped in ASCII"
screen | grep -q '[^ -~]' && fail "non-ASCII output in the C locale"
# Escape leaves as "q" does (after the 1 s closing splash).
send Escape
expect_exit 0 5

# Too small: a notice that says how to grow the terminal (tmux does not
# take the program's own request), the program going on; grown to 80x25:
# the screen.
resize 70 20
run_program "env TERM=screen-256color $BIN --simulate"
wait_for "80x25" 5
wait_for "resize -s 25 80" 1
resize 80 25
wait_for "▒▒▒▒▒" 5
kill -TERM "$(program_pid)"
expect_exit 143 3
echo "terminal e2e: ok"
