#!/usr/bin/env bash
# Signals reaching the real binary while the port is open: vantaro against
# vantaro-sim on a pseudo-terminal, one run for each way the program takes
# a signal there, the runs side by side (each with its own tmux server,
# simulator and directory):
#   backup:TERM     SIGTERM halfway through a backup into an existing
#                   PRUEBA.out: exit 143; the old file stays as it was while
#                   the dump writes its temporary file, and after; no
#                   temporary file is left;
#   backup:QUIT     the same with SIGQUIT, taken as SIGTERM is: exit 131;
#   keepalive:HUP   SIGHUP while the connection keeps alive: exit 129;
#   keepalive:INT   SIGINT there changes nothing: the program goes on,
#                   saying on the prompt row for a few seconds that Escape
#                   leaves, and Escape and "q" end it with 0;
#   keepalive:TSTP  nor does SIGTSTP: the program is not stopped and keeps
#                   the link alive.
# After each run the terminal's settings (stty -g in the pane) and the
# serial device's (stty -g -F on the simulator's link) are as before.
# Every phase and byte moment of a termination is the signal matrix's, on
# the virtual clock; the same signals while the port is closed are in
# terminal_e2e.sh.
# Usage: signals_e2e.sh BUILD_DIR SOURCE_DIR [PHASE:SIGNAL]
set -euo pipefail
BUILD="$(cd "$1" && pwd)"
SRC="$(cd "$2" && pwd)"

if [ $# -lt 3 ]; then
    pids=()
    for run in backup:TERM backup:QUIT keepalive:HUP keepalive:INT keepalive:TSTP; do
        bash "$0" "$BUILD" "$SRC" "$run" &
        pids+=($!)
    done
    failures=0 skipped=0
    for p in "${pids[@]}"; do
        status=0
        wait "$p" || status=$?
        [ "$status" = 77 ] && skipped=$((skipped + 1))
        [ "$status" = 0 ] || [ "$status" = 77 ] || failures=$((failures + 1))
    done
    echo "signals e2e: ${#pids[@]} runs, $failures failed, $skipped could not run"
    [ "$failures" = 0 ] || exit 1
    [ "$skipped" = 0 ] || exit 77
    exit 0
fi

source "$(dirname "$0")/tmux_lib.sh"
phase="${3%%:*}"
sig="${3##*:}"
temp_files() { find "$E2E_DIR" -maxdepth 1 -name '.PRUEBA.out.*' | wc -l; }

cp "$SRC/examples/strings.046" "$SRC/examples/strings.146" "$E2E_DIR/"
printf '; copia antigua\r\n001000: 01 02 03 04 05 06 07 08\r\n' > "$E2E_DIR/PRUEBA.out"
cp "$E2E_DIR/PRUEBA.out" "$E2E_DIR/old.copy"
LINK="$E2E_DIR/kline"
start_sim "$LINK" --eeprom "$E2E_DIR/image.bin" $FAST_SIM
stty -g -F "$LINK" > "$E2E_DIR/dev.before"

start_shell
run_program "$BUILD/vantaro --port $LINK"
to_main_menu
pid="$(program_pid)"
send 1
wait_for "1. Realizar Back-Up desde CCM a fichero" 15
case "$phase" in
backup)
    send 1
    wait_for "Back-Up EPROM: Introduzca nombre" 3
    send PRUEBA
    wait_for "PRUEBA.out" 2
    send Enter
    wait_for "Leyendo EPROM y volcando a fichero" 5
    for ((i = 0; i < 50; i++)); do [ "$(temp_files)" -eq 1 ] && break; sleep 0.1; done
    [ "$(temp_files)" -eq 1 ] || fail "no temporary file while the dump runs"
    observe 2
    cmp -s "$E2E_DIR/PRUEBA.out" "$E2E_DIR/old.copy" || fail "the old backup changed during the dump"
    ;;
keepalive) spinner_turns || fail "the spinner does not turn" ;;
esac
kill -"$sig" "$pid"

if [ "$sig" = INT ]; then
    wait_for "Ctrl-C no corta la conexión: pulse Esc para volver al menú" 2
    screen_row 23 | grep -qF "Ctrl-C no corta" || fail "the word on Ctrl-C is not on the prompt row"
    spinner_turns || fail "the spinner is hidden or stopped under the word on Ctrl-C"
    wait_gone "Ctrl-C no corta" 8
    screen_row 23 | grep -qF "Pulse opción" || fail "the prompt did not come back after the word on Ctrl-C"
fi
if [ "$sig" = INT ] || [ "$sig" = TSTP ]; then
    observe 1
    kill -0 "$pid" 2>/dev/null || fail "SIG$sig ended the program while the port was open"
    [ "$(awk '{print $3}' "/proc/$pid/stat")" != T ] || fail "SIG$sig stopped the program while the port was open"
    wait_for "1. Realizar Back-Up desde CCM a fichero" 5
    send Escape
    wait_for "M E N U     P R I N C I P A L" 8
    send q
    expect_exit 0 5
else
    case "$sig" in TERM) want=143 ;; HUP) want=129 ;; QUIT) want=131 ;; esac
    expect_exit "$want" 10
fi
stty -g -F "$LINK" > "$E2E_DIR/dev.after" || fail "the link's settings cannot be read"
cmp -s "$E2E_DIR/dev.before" "$E2E_DIR/dev.after" || fail "serial device settings changed"
cmp -s "$E2E_DIR/PRUEBA.out" "$E2E_DIR/old.copy" || fail "the old backup did not survive SIG$sig"
[ "$(temp_files)" -eq 0 ] || fail "temporary file left behind: $(ls -A "$E2E_DIR")"
echo "signals e2e: $phase SIG$sig ok"
