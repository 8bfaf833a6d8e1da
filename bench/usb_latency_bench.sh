#!/usr/bin/env bash
# What low latency buys on a USB cable: a full backup through the serial
# device backend against vantaro-sim holding its bytes as a USB adapter
# does, once with the FT232's default 16 ms latency timer and once with the
# 1 ms that low latency sets, beside the wire model of the same backup (no
# adapter). Both must complete with no deviation and no time-out.
#
# The duration is read from the program's trace: from the first read
# request sent to the end of the last read answer. The wire model is the
# system bench's: per exchange, the program's 1 ms pause and a byte time
# (10 bits at 9600 baud) for each of its bytes and each complement, and the
# module's default latencies (1 ms before each complement and each next
# byte, 25 ms before its block).
set -euo pipefail
BUILD="$(cd "${1:-build}" && pwd)"
SRC="$(cd "$(dirname "$0")/.." && pwd)"
source "$SRC/tests/e2e/tmux_lib.sh"

# Prints "seconds model_seconds requests answers" for a trace.
backup_span() {
    awk '
    function hex(h) { return index("0123456789ABCDEF", substr(h, 1, 1)) * 16 - 16 + index("0123456789ABCDEF", substr(h, 2, 1)) - 1 }
    function flush() {
        if (kind == "sent" && n_out > 2 && title == "19") { req = n_out; if (!first) first = start }
        if (kind == "recv" && title == "EF" && req) {
            ans = hex(len) + 1
            bt = 1042
            model += (req - 1) * (1000 + bt + 1000 + bt) + (1000 + bt) + 25000 + bt + (ans - 1) * (1000 + bt + 1000 + bt)
            last = $1; requests++; req = 0
        }
    }
    $2 == "--" && $3 == "block" && ($4 == "sent" || $4 == "received") {
        kind = $4 == "sent" ? "sent" : "recv"; start = $1; n_out = 0; m = 0; title = ""; len = ""; prev = ""; next
    }
    $2 == "--" && $3 == "block" && $4 == "end:" { flush(); kind = ""; next }
    kind == "sent" && $2 == ">" { n_out++; if (n_out == 3) title = $3 }
    # The module'"'"'s bytes: before the first complement the last byte in is the
    # length (an earlier one is the echo of the end byte sent last); after
    # it, every byte in that does not echo a complement.
    kind == "recv" && $2 == ">" { n_out++; prev = ">"; next }
    kind == "recv" && $2 == "<" {
        if (n_out == 0) { len = $3; m = 1 }
        else if (prev == ">") { prev = "" }
        else { m++; if (m == 3) title = $3 }
    }
    END { printf "%.3f %.3f %d\n", (last - first) / 1000, (model - 1000) / 1e6, requests }
    ' "$1"
}

# One backup with the adapter's latency timer at $1 ms; prints its line.
backup_with_latency() {
    local ms="$1" dir="$E2E_DIR/latency-$1"
    mkdir -p "$dir"
    tmx kill-server 2>/dev/null || true
    start_sim "$dir/kline" --usb-latency "$ms" --report "$dir/report"
    start_shell
    send "cd $dir" Enter
    run_program "$BUILD/vantaro --port $dir/kline --trace $dir/trace.txt"
    to_main_menu
    send 1
    wait_for "1. Realizar Back-Up desde CCM a fichero" 30
    send 1
    wait_for "Back-Up EPROM: Introduzca nombre" 5
    send BENCH
    send Enter
    wait_for "Leyendo EPROM y volcando a fichero" 10
    wait_gone "Leyendo EPROM y volcando a fichero" 600
    wait_for "1. Realizar Back-Up desde CCM a fichero" 10
    send Escape
    wait_for "M E N U     P R I N C I P A L" 10
    send q
    wait_for "E2E-DONE-0" 10
    stop_sim
    [ "$(wc -l < "$dir/BENCH.out")" -eq 352 ] || fail "the backup with $ms ms is not complete"
    grep -qx "deviations: 0" "$dir/report" || fail "deviations with $ms ms: $(cat "$dir/report")"
    grep -q "result -1" "$dir/trace.txt" && fail "a time-out in the backup with $ms ms"
    backup_span "$dir/trace.txt"
}

echo "usb latency bench: $BUILD/vantaro --port PTY against vantaro-sim --usb-latency MS"
line16="$(backup_with_latency 16)"
line1="$(backup_with_latency 1)"
read -r s16 model requests <<< "$line16"
read -r s1 _ requests1 <<< "$line1"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
[ "$requests" = 320 ] && [ "$requests1" = 320 ] || fail "not 320 read exchanges ($requests, $requests1)"
printf '\n-- backup through a USB adapter (320 read exchanges)\n'
printf '%-34s %10s %12s\n' "latency timer" "backup" "/ wire model"
printf '%-34s %9.3fs %12s\n' "16 ms (an FT232's default)" "$s16" "$(ratio "$s16" "$model")"
printf '%-34s %9.3fs %12s\n' "1 ms (low latency)" "$s1" "$(ratio "$s1" "$model")"
printf '%-34s %9.3fs %12s\n' "wire model (no adapter)" "$model" 1.00
printf -- '-- end of backup through a USB adapter\n'
