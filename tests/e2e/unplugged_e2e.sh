#!/usr/bin/env bash
# The cable pulled out: vantaro-sim killed with SIGKILL while the program
# keeps the link alive, so the pty master goes away under the program. The
# program must tell the lost link on its panel within the read limits (5 s
# a byte still awaited: the block in progress plus the next read), go back
# to the main menu on a key, use at most 5 %
# of one core meanwhile (utime + stime from /proc), and connect again once
# the simulator is back on the same --link path (its stale symbolic link
# replaced): the part number shows again.
set -euo pipefail
BUILD="$(cd "$1" && pwd)"
SRC="$(cd "$2" && pwd)"
source "$(dirname "$0")/tmux_lib.sh"

cp "$SRC/examples/strings.046" "$SRC/examples/strings.146" "$E2E_DIR/"
LINK="$E2E_DIR/kline"
now_ms() { echo $(($(date +%s%N) / 1000000)); }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Where each of the program's threads waits in the kernel.
threads() {
    local t
    for t in /proc/"$pid"/task/*; do printf '%s:%s ' "${t##*/}" "$(cat "$t/wchan" 2>/dev/null)"; done
}

start_sim "$LINK" $FAST_SIM
start_shell
run_program "$BUILD/vantaro --port $LINK"
to_main_menu
pid="$(program_pid)"
send 1
wait_for "1C0959799" 10
wait_for "1. Realizar Back-Up desde CCM a fichero" 5
spinner_turns || fail "the spinner does not turn"  # a few keep-alive cycles

kill -KILL "$SIM_PID"
wait "$SIM_PID" 2>/dev/null || true
SIM_PID=""
t0="$(now_ms)"
c0="$(cpu_ticks "$pid")"
for ((i = 0; i < 300; i++)); do
    screen | grep -qF "Comunicación perdida" && break
    sleep 0.1
done
t1="$(now_ms)"
c1="$(cpu_ticks "$pid")"
screen | grep -qF "Comunicación perdida" || fail "no lost-link panel 30 s after the cable went"
screen | grep -qF "Pulse una tecla para volver" || fail "the lost-link panel does not wait for a key"
send x
wait_for "M E N U     P R I N C I P A L" 3
hz="$(getconf CLK_TCK)"
back_ms=$((t1 - t0))
cpu_ms=$(((c1 - c0) * 1000 / hz))
# CPU in hundredths of a per cent of one core.
cpu_pct100=$((cpu_ms * 10000 / (back_ms > 0 ? back_ms : 1)))
printf 'unplugged e2e: lost-link panel %d ms after the kill, CPU %d ms = %d.%02d %% of one core\n' \
    "$back_ms" "$cpu_ms" $((cpu_pct100 / 100)) $((cpu_pct100 % 100))
# Each byte still awaited costs its 5 s: at most the three complements of
# the acknowledge in progress, then the first byte of the module's next
# block; 20 s, and a second of slack.
[ "$back_ms" -le 21000 ] || fail "lost-link panel only after $back_ms ms"
[ "$cpu_pct100" -le 500 ] || fail "the wait used more than 5 % of one core"

# The cable back: the simulator on the same path, over its stale link.
[ -L "$LINK" ] || fail "the killed simulator's link is gone; the stale-link case is not shown"
start_sim "$LINK" $FAST_SIM
t2="$(now_ms)"
send 1
# The new link is up when the spinner turns (the keep-alive cycles run).
for ((i = 0; i < 15; i++)); do
    spinner_turns 20 && break
    sleep 0.5
done
spinner_turns 20 || fail "no connection after the simulator came back on $(cat "$E2E_DIR/sim.out"); threads waiting in: $(threads)"
wait_for "1C0959799" 1
t3="$(now_ms)"
# The new connection starts at the options panel, whatever the menu was
# doing when the kill ended the last one.
wait_for "1. Realizar Back-Up desde CCM a fichero" 5
echo "unplugged e2e: connected again, spinner turning $((t3 - t2)) ms after option 1"
send Escape
wait_for "M E N U     P R I N C I P A L" 8
send q
expect_exit 0 5
echo "unplugged e2e: ok"
