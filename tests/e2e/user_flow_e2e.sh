#!/usr/bin/env bash
# What a user does, on the real binary: connect; back up into PRUEBA1; edit
# the module's long coding, toggle a bit and save with F3; back up into
# PRUEBA2 and find that byte's three copies changed; write PRUEBA1 back and
# find the module's EEPROM image as it was; leave. Once with the built-in
# simulated module and once through vantaro-sim on a pseudo-terminal.
set -euo pipefail
BUILD="$(cd "$1" && pwd)"
SRC="$(cd "$2" && pwd)"
source "$(dirname "$0")/tmux_lib.sh"

# Byte k of the data line for address $2 in backup file $1.
backup_byte() { grep -a "^$2: " "$1" | tr -d '\r' | awk -v k="$3" '{ print $(k + 2) }'; }

backup_into() {
    send 1
    wait_for "Back-Up EPROM: Introduzca nombre" 3
    send "$1"
    wait_for "$1.out" 2
    send Enter
    wait_for "Leyendo EPROM y volcando a fichero" 5
    wait_gone "Leyendo EPROM y volcando a fichero" 240
    wait_for "1. Realizar Back-Up desde CCM a fichero" 5
    [ "$(wc -l < "$E2E_DIR/$1.out")" -eq 352 ] || fail "$1.out is not a complete backup"
    [ "$(sed -n 17p "$E2E_DIR/$1.out" | cut -c1-8)" = "001000: " ] || fail "$1.out line 17"
}

user_session() {  # $1: the command that starts the program
    rm -f "$E2E_DIR"/PRUEBA*.out
    run_in_shell "$1; stty -g > after.stty"
    to_main_menu
    send 1
    wait_for "1. Realizar Back-Up desde CCM a fichero" 15

    backup_into PRUEBA1
    cp "$E2E_DIR/image.bin" "$E2E_DIR/image-before.bin"
    local before
    before="$(backup_byte "$E2E_DIR/PRUEBA1.out" 001100 0)"

    send 3
    wait_for "Long Coding:" 10
    send Space
    sleep 0.5
    send F3
    wait_for "1. Realizar Back-Up desde CCM a fichero" 10

    backup_into PRUEBA2
    local k after
    after="$(backup_byte "$E2E_DIR/PRUEBA2.out" 001100 0)"
    [ "$after" != "$before" ] || fail "long coding byte 0 did not change ($before)"
    for k in 1 2; do
        [ "$(backup_byte "$E2E_DIR/PRUEBA2.out" 001100 "$k")" = "$after" ] || fail "copy $k of byte 0 differs"
    done

    send 2
    wait_for "Restore EPROM: Introduzca nombre" 3
    send PRUEBA1
    send Enter
    wait_for "Restaurando EPROM desde fichero" 5
    wait_gone "Restaurando EPROM desde fichero" 400
    wait_for "1. Realizar Back-Up desde CCM a fichero" 5
    cmp -s "$E2E_DIR/image.bin" "$E2E_DIR/image-before.bin" || fail "restore did not bring the image back"

    send Escape
    wait_for "M E N U     P R I N C I P A L" 8
    send q
    wait_for "E2E-DONE-0" 5
    cmp -s "$E2E_DIR/before.stty" "$E2E_DIR/after.stty" || fail "terminal settings changed"
}

cp "$SRC/examples/strings.046" "$SRC/examples/strings.146" "$E2E_DIR/"
start_shell
send "stty -g > before.stty; clear" Enter

user_session "$BUILD/vantaro --simulate --eeprom image.bin $FAST_SIM"

rm -f "$E2E_DIR/image.bin"
"$BUILD/vantaro-sim" --link "$E2E_DIR/kline" --eeprom "$E2E_DIR/image.bin" $FAST_SIM \
    --report "$E2E_DIR/report.txt" > "$E2E_DIR/sim.out" 2>&1 &
sim=$!
for ((i = 0; i < 50; i++)); do [ -e "$E2E_DIR/kline" ] && break; sleep 0.1; done
send "clear" Enter
user_session "$BUILD/vantaro --port $E2E_DIR/kline"
kill -TERM $sim
wait $sim || true
grep -q "deviations: 0" "$E2E_DIR/report.txt" || { cat "$E2E_DIR/report.txt" >&2; fail "the simulator's checker saw deviations"; }
echo "user flow e2e: ok"
