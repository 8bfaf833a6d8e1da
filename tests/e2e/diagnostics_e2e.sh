#!/usr/bin/env bash
# The diagnostics on the real binary through vantaro-sim on a pseudo-terminal
# (its default timing and demonstration faults): option 8; the fault read
# shows the three faults with their codes, descriptions (the example
# faults.046) and elaborations, the intermittent one marked; the clear
# leaves only the fault still present and says so; the measuring view reads
# about six times a second and "R" records a CSV that parses; the
# simulator's checker saw no deviation.
set -euo pipefail
BUILD="$(cd "$1" && pwd)"
SRC="$(cd "$2" && pwd)"
source "$(dirname "$0")/tmux_lib.sh"

cp "$SRC/examples/strings.046" "$SRC/examples/strings.146" "$SRC/examples/faults.046" \
    "$SRC/examples/groups.046" "$E2E_DIR/"
LINK="$E2E_DIR/kline"
start_sim "$LINK" --report "$E2E_DIR/report.txt"
start_shell
run_program "$BUILD/vantaro --port $LINK"
to_main_menu
send 1
expect_connection
wait_for "8. Diagnóstico: averías, valores de medida..." 5
send 8
wait_for "D I A G N O S T I C O" 3

send 1
wait_for "3 averías" 5
for text in "01331 Módulo de la puerta del conductor" "49 Sin comunicación" \
    "00928 Motor de cierre centralizado, puerta delantera izquierda" \
    "30 Circuito abierto o cortocircuito a positivo - intermitente" \
    "01134 Bocina de alarma" "29 Cortocircuito a masa"; do
    screen | grep -qF -- "$text" || fail "the fault list lacks '$text'"
done
send Escape
wait_for "1. Leer memoria de averías" 3

send 2
wait_for "¿Borrar la memoria de averías? (s/n)" 3
send s
wait_for "Memoria borrada: queda 1, sigue presente" 5
screen | grep -qF "01134 Bocina de alarma" || fail "the fault still present is not shown"
! screen | grep -qF "01331" || fail "a cleared fault is still shown"
send Escape
wait_for "1. Leer memoria de averías" 3

send 3
wait_for "Tensión de alimentación" 5
wait_for "lecturas/s" 3
send R
wait_for "Grabando en med0001.csv" 3
# Recording until it holds 12 readings: the 40 lines of four fields the
# file is held to below.
readings=0
for ((i = 0; i < 50 && readings < 12; i++)); do
    readings="$(screen | grep -o 'Grabando en med0001.csv: [0-9]*' | grep -o '[0-9]*$' || echo 0)"
    [ "$readings" -ge 12 ] || sleep 0.1
done
[ "$readings" -ge 12 ] || fail "the recording holds $readings readings after 5 s"
send R
wait_for "Grabado en med0001.csv" 3
rate="$(screen_row 10 | grep -o '[0-9.]* lecturas/s' | cut -d' ' -f1)"
echo "diagnostics e2e: $rate readings/s on the screen"
awk -v r="$rate" 'BEGIN { exit !(r >= 5) }' || fail "only $rate readings a second"
send q
wait_for "1. Leer memoria de averías" 3
quit_from_diagnostics
stop_sim

csv="$E2E_DIR/med0001.csv"
[ "$(head -1 "$csv")" = "ms,group,field,formula,a,b,value,unit" ] || fail "the recording's header"
lines=$(($(wc -l < "$csv") - 1))
[ "$lines" -ge 40 ] && [ $((lines % 4)) -eq 0 ] || fail "$lines recorded lines"
awk -F, 'NR > 1 && (NF != 8 || $2 != 1 || $3 < 1 || $3 > 4) { exit 1 }' "$csv" ||
    fail "a recorded line that does not parse"
grep -q "deviations: 0" "$E2E_DIR/report.txt" || { cat "$E2E_DIR/report.txt" >&2; fail "the simulator's checker saw deviations"; }
echo "diagnostics e2e: ok"
