#!/usr/bin/env bash
# A backup into an existing file, ended by SIGTERM halfway on the real binary
# with the built-in simulated module: the program ends, the old file is
# byte for byte as it was, and no temporary file is left beside it.
set -euo pipefail
BUILD="$(cd "$1" && pwd)"
SRC="$(cd "$2" && pwd)"
source "$(dirname "$0")/tmux_lib.sh"

temp_files() { find "$E2E_DIR" -maxdepth 1 -name '.PRUEBA.out.*' | wc -l; }

cp "$SRC/examples/strings.046" "$SRC/examples/strings.146" "$E2E_DIR/"
printf '; last year'"'"'s backup\r\n001000: 01 02 03 04 05 06 07 08\r\n' > "$E2E_DIR/PRUEBA.out"
cp "$E2E_DIR/PRUEBA.out" "$E2E_DIR/old.copy"

start_shell
run_in_shell "bash -c 'echo \$\$ > vantaro.pid; exec $BUILD/vantaro --simulate'"
to_main_menu
send 1
wait_for "1. Realizar Back-Up desde CCM a fichero" 15
send 1
wait_for "Back-Up EPROM: Introduzca nombre" 3
send PRUEBA
wait_for "PRUEBA.out" 2
send Enter
wait_for "Leyendo EPROM y volcando a fichero" 5

# The dump is under way in its temporary file.
for ((i = 0; i < 50; i++)); do [ "$(temp_files)" -eq 1 ] && break; sleep 0.1; done
[ "$(temp_files)" -eq 1 ] || fail "no temporary file while the dump runs"
sleep 2
cmp -s "$E2E_DIR/PRUEBA.out" "$E2E_DIR/old.copy" || fail "the old backup changed during the dump"

kill -TERM "$(cat "$E2E_DIR/vantaro.pid")"
wait_for "E2E-DONE-143" 10
cmp -s "$E2E_DIR/PRUEBA.out" "$E2E_DIR/old.copy" || fail "the old backup did not survive the signal"
[ "$(temp_files)" -eq 0 ] || fail "temporary file left behind: $(ls -A "$E2E_DIR")"
echo "backup interrupted e2e: ok"
