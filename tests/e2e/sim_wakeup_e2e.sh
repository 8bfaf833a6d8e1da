#!/usr/bin/env bash
# vantaro-sim for a tester that draws the address frame with break: the
# program itself with --wakeup break on a pseudo-terminal, where a break
# carries nothing, and libvantaro-breaklog.so preloaded to log the break
# edges that vantaro-sim --wakeup-detect breaklog=FILE reads the frame from.
# Without the log the module never wakes (part no_log); with it, one
# wake-up, no deviation, and the connection reaches the options panel (part
# break_log). The parts are independent; ctest runs each as a test of its own.
# Usage: sim_wakeup_e2e.sh BUILD_DIR SOURCE_DIR [no_log|break_log]
set -euo pipefail
BUILD="$(cd "$1" && pwd)"
source "$(dirname "$0")/tmux_lib.sh"
LINK="$E2E_DIR/kline"

# Break on a pty, no log: the frame is lost and the module sleeps.
no_log() {
    start_sim "$LINK" --report "$E2E_DIR/report.txt"
    run_program "$BUILD/vantaro --port $LINK --wakeup break"
    to_main_menu
    send 1
    wait_for "Estableciendo comunicación con" 5
    wait_for "El módulo no responde" 15
    wait_for "Pulse una tecla para volver" 1
    send x
    wait_for "M E N U     P R I N C I P A L" 3
    send q
    expect_exit 0 5
    stop_sim
    grep -q "wakeups: 0" "$E2E_DIR/report.txt" || { cat "$E2E_DIR/report.txt" >&2; fail "a wake-up without the break log"; }
}

# The same with the break log.
break_log() {
    start_sim "$LINK" --report "$E2E_DIR/report.txt" --wakeup-detect "breaklog=$E2E_DIR/breaks.log"
    run_program "env LD_PRELOAD=$BUILD/libvantaro-breaklog.so VANTARO_BREAK_LOG=$E2E_DIR/breaks.log $BUILD/vantaro --port $LINK --wakeup break"
    to_main_menu
    send 1
    wait_for "Estableciendo comunicación con" 5
    wait_for "Back-Up EPROM" 15
    send Escape
    wait_for "M E N U     P R I N C I P A L" 8
    send q
    expect_exit 0 5
    stop_sim
    for want in "deviations: 0" "wakeups: 1"; do
        grep -q "$want" "$E2E_DIR/report.txt" || { cat "$E2E_DIR/report.txt" "$E2E_DIR/sim.out" >&2; fail "break log: no '$want'"; }
    done
    # The program sets the line for each of the ten bits, then break off.
    edges="$(grep -c ' /dev/pts/' "$E2E_DIR/breaks.log")"
    [ "$edges" -eq 11 ] || fail "$edges break edges logged, 11 expected"
    [ "$(wc -l < "$E2E_DIR/sim.out")" -eq 1 ] || { cat "$E2E_DIR/sim.out" >&2; fail "vantaro-sim complained"; }
}

start_shell
for part in ${3:-no_log break_log}; do
    case "$part" in
    no_log | break_log) "$part" ;;
    *) echo "sim_wakeup_e2e.sh: no part '$part'" >&2; exit 2 ;;
    esac
    rm -f "$E2E_DIR/report.txt"
    echo "sim wakeup e2e: $part ok"
done
