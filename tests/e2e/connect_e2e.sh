#!/usr/bin/env bash
# Connecting to the module for real: the built-in simulated module, then the
# simulator on a pseudo-terminal through the serial device code. Each time:
# the wake-up panel, the part number at column 18 of row 5, a turning
# spinner at column 76 of row 23, and the main menu back after Escape.
set -euo pipefail
BUILD="$(cd "$1" && pwd)"
source "$(dirname "$0")/tmux_lib.sh"

connect_and_leave() {
    wait_for "Estableciendo comunicación con" 5
    wait_for "Módulo Comfort" 1
    wait_for "Referencia:" 1
    local i part=""
    for ((i = 0; i < 100; i++)); do
        part="$(screen_text 18 5 3)"
        [ "$part" = "1C0" ] && break
        sleep 0.1
    done
    [ "$part" = "1C0" ] || fail "no part number at column 18 of row 5"
    local seen="" c
    for ((i = 0; i < 40; i++)); do
        c="$(screen_cell 76 23)"
        case "$seen" in *"$c"*) ;; *) seen="$seen$c" ;; esac
        sleep 0.05
    done
    [ "${#seen}" -ge 3 ] || fail "spinner did not turn (saw '$seen')"
    send Escape
    wait_for "M E N U     P R I N C I P A L" 8
}

start_shell
send "stty -g > before.stty; clear" Enter

# 1. The built-in simulated module.
run_in_shell "$BUILD/vantaro --simulate; stty -g > after.stty"
to_main_menu
send 1
connect_and_leave
send q
wait_for "E2E-DONE-0" 5
cmp -s "$E2E_DIR/before.stty" "$E2E_DIR/after.stty" || fail "terminal settings changed"

# 2. The simulator on a pseudo-terminal, through the serial device backend.
"$BUILD/vantaro-sim" --link "$E2E_DIR/kline" --report "$E2E_DIR/report.txt" > "$E2E_DIR/sim.out" 2>&1 &
sim=$!
for ((i = 0; i < 50; i++)); do [ -e "$E2E_DIR/kline" ] && break; sleep 0.1; done
[ -e "$E2E_DIR/kline" ] || fail "vantaro-sim made no link"
send "clear" Enter
run_in_shell "$BUILD/vantaro --port $E2E_DIR/kline; stty -g > after2.stty"
to_main_menu
send 1
connect_and_leave
send q
wait_for "E2E-DONE-0" 5
cmp -s "$E2E_DIR/before.stty" "$E2E_DIR/after2.stty" || fail "terminal settings changed"
kill -TERM $sim
wait $sim || true
[ ! -e "$E2E_DIR/kline" ] || fail "vantaro-sim left its link behind"
grep -q "deviations: 0" "$E2E_DIR/report.txt" || { cat "$E2E_DIR/report.txt" >&2; fail "the simulator's checker saw deviations"; }
echo "connect e2e: ok"
