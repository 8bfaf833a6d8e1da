#!/usr/bin/env bash
# SIGTERM, SIGHUP, SIGQUIT and SIGINT at random moments of real-time runs of
# vantaro against vantaro-sim on a pseudo-terminal, in every phase: splash,
# main menu, wake-up, identification, keep-alive, backup, long coding save.
#
# Each run checks afterwards: the terminal's settings (stty -g in the tmux
# pane) and the serial device's (stty -g -F on the simulator's link) are as
# before; PRUEBA.out, made beforehand, is either as it was or a complete
# 352-line backup; no temporary file is left beside it; no long coding byte
# of the module's image has copies that differ. SIGTERM, SIGHUP and SIGQUIT
# end the program with 128 + the signal; SIGINT does so while the port is
# closed (splash, menu) and changes nothing while it is open: the program
# goes on, and the run is finished with Escape and "q".
#
# Runs go in parallel workers, each with its own tmux server, simulator and
# directory. Usage: signals_e2e.sh BUILD_DIR SOURCE_DIR [RUNS_PER_CASE]
set -euo pipefail
BUILD="$(cd "$1" && pwd)"
SRC="$(cd "$2" && pwd)"
PER_CASE="${3:-3}"
source "$(dirname "$0")/tmux_lib.sh"

read -r -a PHASES <<<"${SIGNALS_E2E_PHASES:-splash menu wakeup ident keepalive backup save}"
read -r -a SIGNALS <<<"${SIGNALS_E2E_SIGNALS:-TERM HUP QUIT INT}"
WORKERS="${SIGNALS_E2E_WORKERS:-12}"
OLD_BACKUP=$'; copia antigua\r\n001000: 01 02 03 04 05 06 07 08\r\n'

# A random number of milliseconds in [lo, hi).
rand_ms() { echo $(($1 + RANDOM % ($2 - $1))); }
sleep_ms() { sleep "$(printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)))"; }

pid_alive() { kill -0 "$1" 2>/dev/null; }

# Like wait_for, but gives the run up instead of the whole script.
seen() {
    local i
    for ((i = 0; i < $2 * 10; i++)); do
        screen | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    return 1
}

# The long coding rows of the module (0x1100, three copies each) that differ.
unequal_copies() {
    local bytes i n=0
    read -r -a bytes <<<"$(od -An -v -tu1 -j $((0x1100)) -N 24 "$1" | tr '\n' ' ')"
    for ((i = 0; i < 24; i += 3)); do
        [ "${bytes[i]}" = "${bytes[i + 1]}" ] && [ "${bytes[i]}" = "${bytes[i + 2]}" ] || n=$((n + 1))
    done
    echo "$n"
}

# One run in the worker's pane; prints "ok ..." or "FAIL ...".
one_run() {
    local phase="$1" sig="$2" seed="$3" dir="$E2E_DIR"
    RANDOM="$seed"
    local what="$phase/SIG$sig/seed $seed" at=0 expect
    rm -f "$dir"/.PRUEBA.out.* "$dir/result" "$dir/vantaro.pid"
    printf '%s' "$OLD_BACKUP" > "$dir/PRUEBA.out"
    cp "$dir/PRUEBA.out" "$dir/old.copy"
    stty -g -F "$dir/kline" > "$dir/dev.before" 2>/dev/null || { echo "FAIL $what: cannot read the link's settings"; return; }
    send "clear" Enter
    sleep 0.2
    send "stty -g > term.before; bash -c 'echo \$\$ > vantaro.pid; exec $BUILD/vantaro --port $dir/kline'; r=\$?; stty -g > term.after; echo \$r > result" Enter
    local i
    for ((i = 0; i < 50; i++)); do [ -s "$dir/vantaro.pid" ] && break; sleep 0.1; done
    local pid
    pid="$(cat "$dir/vantaro.pid" 2>/dev/null || true)"
    [ -n "$pid" ] || { echo "FAIL $what: the program did not start"; return; }

    case "$phase" in
    splash) at=$(rand_ms 300 4500); sleep_ms "$at" ;;
    *)
        seen "I M P O R T A N T E" 10 || { echo "FAIL $what: no introduction"; return; }
        send x
        seen "M E N U     P R I N C I P A L" 5 || { echo "FAIL $what: no main menu"; return; }
        case "$phase" in
        menu) at=$(rand_ms 0 1000); sleep_ms "$at" ;;
        wakeup) send 1; at=$(rand_ms 150 1900); sleep_ms "$at" ;;
        # The address frame takes 2 s; the identification lasts until the
        # part number shows.
        ident) send 1; at=$(rand_ms 2100 $((CONNECT_MS - 100))); sleep_ms "$at" ;;
        *)
            send 1
            seen "1. Realizar Back-Up desde CCM a fichero" 10 || { echo "FAIL $what: no options"; return; }
            case "$phase" in
            keepalive) at=$(rand_ms 0 2000); sleep_ms "$at" ;;
            backup)
                send 1
                seen "Back-Up EPROM: Introduzca nombre" 3 || { echo "FAIL $what: no name prompt"; return; }
                send PRUEBA
                seen "PRUEBA.out" 3 || { echo "FAIL $what: name not echoed"; return; }
                send Enter
                at=$(rand_ms 200 "$BACKUP_MS")
                sleep_ms "$at"
                ;;
            save)
                send 3
                seen "ESPACIO=marcar/desmarcar" 5 || { echo "FAIL $what: no editor"; return; }
                send Space
                seen "F3=salvar" 3 || { echo "FAIL $what: bit not changed"; return; }
                send F3
                at=$(rand_ms 0 300)
                sleep_ms "$at"
                ;;
            esac
            ;;
        esac
        ;;
    esac
    what="$what at ${at} ms"
    pid_alive "$pid" || { echo "FAIL $what: the program had ended before the signal"; return; }
    kill -"$sig" "$pid"

    local open=0
    case "$phase" in wakeup | ident | keepalive | backup | save) open=1 ;; esac
    if [ "$sig" = INT ] && [ "$open" = 1 ]; then
        # The program goes on: the connection reaches (or keeps) its options.
        sleep 1
        pid_alive "$pid" || { echo "FAIL $what: SIGINT ended the program while the port was open"; return; }
        for ((i = 0; i < 600; i++)); do
            screen | grep -qF "Pulse opci" && screen | grep -qF "1. Realizar Back-Up" && break
            sleep 0.1
        done
        send Escape
        for ((i = 0; i < 100; i++)); do screen | grep -qF "M E N U     P R I N C I P A L" && break; sleep 0.1; done
        send q
        expect=0
    else
        case "$sig" in TERM) expect=143 ;; HUP) expect=129 ;; QUIT) expect=131 ;; INT) expect=130 ;; esac
    fi
    for ((i = 0; i < 300; i++)); do [ -s "$dir/result" ] && break; sleep 0.1; done
    local result
    result="$(cat "$dir/result" 2>/dev/null || echo none)"
    local problems=""
    [ "$result" = "$expect" ] || problems="$problems exit $result instead of $expect;"
    if [ "$result" = none ]; then
        kill -KILL "$pid" 2>/dev/null || true
        sleep 0.5
    fi
    cmp -s "$dir/term.before" "$dir/term.after" || problems="$problems terminal settings changed;"
    stty -g -F "$dir/kline" > "$dir/dev.after" 2>/dev/null || problems="$problems link unreadable;"
    cmp -s "$dir/dev.before" "$dir/dev.after" || problems="$problems serial device settings changed;"
    local lines
    if ! cmp -s "$dir/PRUEBA.out" "$dir/old.copy"; then
        lines="$(wc -l < "$dir/PRUEBA.out")"
        [ "$lines" = 352 ] && tail -n 1 "$dir/PRUEBA.out" | grep -q '^0051F8: ' ||
            problems="$problems PRUEBA.out neither old nor complete ($lines lines);"
    fi
    compgen -G "$dir/.PRUEBA.out.*" >/dev/null && problems="$problems temporary file left;"
    [ "$(unequal_copies "$dir/image.bin")" = 0 ] || problems="$problems long coding copies differ;"
    if [ -n "$problems" ]; then echo "FAIL $what:$problems"; else echo "ok $what -> $result"; fi
}

# A worker: its own tmux server, simulator and directory; runs its cases.
worker() {
    local w="$1"
    shift
    E2E_SOCKET="vantaro-signals-$$-$w"
    E2E_DIR="$(mktemp -d /tmp/vantaro-signals.XXXXXX)"
    WORKER_SIM=""
    trap 'tmx kill-server 2>/dev/null || true; [ -n "$WORKER_SIM" ] && kill "$WORKER_SIM" 2>/dev/null; wait 2>/dev/null; rm -rf "$E2E_DIR"' EXIT
    cp "$SRC/examples/strings.046" "$SRC/examples/strings.146" "$E2E_DIR/"
    "$BUILD/vantaro-sim" --link "$E2E_DIR/kline" --eeprom "$E2E_DIR/image.bin" $FAST_SIM \
        > "$E2E_DIR/sim.out" 2>&1 &
    WORKER_SIM=$!
    local i
    for ((i = 0; i < 50; i++)); do [ -e "$E2E_DIR/kline" ] && break; sleep 0.1; done
    start_shell
    local c
    for c in "$@"; do
        # shellcheck disable=SC2086
        one_run ${c//:/ }
    done
}

# How long a whole backup takes here, for the moments of the backup phase.
measure_backup() {
    E2E_SOCKET="vantaro-signals-$$-m"
    E2E_DIR="$(mktemp -d /tmp/vantaro-signals.XXXXXX)"
    cp "$SRC/examples/strings.046" "$SRC/examples/strings.146" "$E2E_DIR/"
    "$BUILD/vantaro-sim" --link "$E2E_DIR/kline" --eeprom "$E2E_DIR/image.bin" $FAST_SIM \
        > "$E2E_DIR/sim.out" 2>&1 &
    local sim=$! i
    for ((i = 0; i < 50; i++)); do [ -e "$E2E_DIR/kline" ] && break; sleep 0.1; done
    start_shell
    send "$BUILD/vantaro --port $E2E_DIR/kline" Enter
    to_main_menu
    local t0
    t0="$(date +%s%N)"
    send 1
    wait_for "1C0959799" 10
    local ident=$((($(date +%s%N) - t0) / 1000000))
    wait_for "1. Realizar Back-Up desde CCM a fichero" 10
    send 1
    wait_for "Back-Up EPROM: Introduzca nombre" 3
    send MEDIDA
    wait_for "MEDIDA.out" 3
    t0="$(date +%s%N)"
    send Enter
    wait_for "Leyendo EPROM" 3
    wait_gone "Leyendo EPROM" 120
    echo "$ident $((($(date +%s%N) - t0) / 1000000))"
    send Escape
    sleep 0.5
    send q
    sleep 1.5
    tmx kill-server 2>/dev/null || true
    kill "$sim" 2>/dev/null || true
    wait "$sim" 2>/dev/null || true
    rm -rf "$E2E_DIR"
}

start_s="$(date +%s)"
read -r CONNECT_MS BACKUP_MS <<<"$(measure_backup | tail -n 1)"
echo "signals e2e: from option 1 to the part number ${CONNECT_MS} ms, a whole backup ${BACKUP_MS} ms"

# The cases, dealt out to the workers in turn.
cases=()
seed=1
for ((k = 0; k < PER_CASE; k++)); do
    for phase in "${PHASES[@]}"; do
        for sig in "${SIGNALS[@]}"; do
            cases+=("$phase:$sig:$seed")
            seed=$((seed + 1))
        done
    done
done
out="$(mktemp /tmp/vantaro-signals-out.XXXXXX)"
pids=()
for ((w = 0; w < WORKERS; w++)); do
    mine=()
    for ((c = w; c < ${#cases[@]}; c += WORKERS)); do mine+=("${cases[c]}"); done
    [ "${#mine[@]}" -gt 0 ] || continue
    (worker "$w" "${mine[@]}" > "$out.$w" 2>&1) &
    pids+=($!)
done
for p in "${pids[@]}"; do wait "$p" || true; done
cat "$out".* > "$out"
rm -f "$out".*
runs="$(grep -c '^ok \|^FAIL ' "$out" || true)"
failures="$(grep -c '^FAIL ' "$out" || true)"
grep '^FAIL ' "$out" || true
rm -f "$out"
echo "signals e2e: runs $runs of ${#cases[@]}, failures $failures, wall $(($(date +%s) - start_s)) s"
[ "$runs" = "${#cases[@]}" ] && [ "$failures" = 0 ]
