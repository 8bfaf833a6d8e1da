#!/usr/bin/env bash
# The real binary in a terminal: splash, introduction after a key, main menu,
# "q", and the shell back with the terminal settings as they were.
set -euo pipefail
BUILD="$(cd "$1" && pwd)"
source "$(dirname "$0")/tmux_lib.sh"

start_shell
send "stty -g > before.stty; clear" Enter
run_in_shell "$BUILD/vantaro; stty -g > after.stty"
wait_for "para el grupo VAG" 5
wait_for "0.1 Beta" 2
wait_for "I M P O R T A N T E" 8
send x
wait_for "M E N U     P R I N C I P A L" 3
wait_for "1. Operaciones módulo comfort" 1
send q
wait_for "E2E-DONE-0" 5
cmp -s "$E2E_DIR/before.stty" "$E2E_DIR/after.stty" || fail "terminal settings changed"
echo "start screens e2e: ok"
