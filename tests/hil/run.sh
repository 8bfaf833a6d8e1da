#!/usr/bin/env bash
# make hil: the program on Linux's own serial drivers. A QEMU guest (TCG, no
# network) boots Debian's kernel with a busybox initramfs and runs the
# static program on its console, which is this script's tmux window; the
# K-line is the guest's 16550 (8250 driver) or an FT232 on the guest's USB
# (ftdi_sio), and its far end is vantaro-sim on the pseudo-terminal that
# QEMU's tty backend drives. Scenarios:
#   uart        the 16550 with --wakeup auto (native 5 baud): wake-up,
#               identification, login, a backup equal to the module's image,
#               the restore of a changed line
#   usb         the FT232 with --wakeup auto (frame drawn with break): the
#               same, and the latency timer at 1 ms during the connection
#               and back to its old value after
#   usb-native  the FT232 with --wakeup native: the program sees the echo
#               come too soon and says the device cannot do 5 baud
# Usage: tests/hil/run.sh BUILD_DIR [SCENARIO...]; prints "N passed, N failed".
set -euo pipefail
BUILD="$(cd "${1:-build}" && pwd)"
shift || true
SRC="$(cd "$(dirname "$0")/../.." && pwd)"
SCENARIOS=("$@")
[ ${#SCENARIOS[@]} -gt 0 ] || SCENARIOS=(uart usb usb-native)

KERNEL="$(bash "$SRC/tests/hil/setup.sh")"
source "$SRC/tests/e2e/tmux_lib.sh"
HIL="$E2E_DIR"

# ---- the guest ------------------------------------------------------------

# CMake's link line for the program, with the shared ncurses it names
# replaced by the static libraries (pkg-config brings in libtinfo.so).
static_program() {
    local link dir
    link="$(find "$BUILD" -path '*CMakeFiles/vantaro.dir/link.txt' | head -1)"
    [ -n "$link" ] || { echo "hil: $BUILD has no link line for vantaro" >&2; return 1; }
    dir="$(dirname "$(dirname "$(dirname "$link")")")"
    (cd "$dir" && eval "$(sed -e 's/ -o vantaro / -o "$HIL\/vantaro" /' -e 's#[^ ]*\.so\b##g' \
        -e 's/ -l[a-z]*//g' "$link") -static -lncursesw -ltinfo -pthread" 2> "$HIL/link.log") ||
        { cat "$HIL/link.log" >&2; return 1; }
}

initramfs() {
    local root="$HIL/root" m ko
    mkdir -p "$root"/{bin,proc,sys,dev,tmp,work,modules,lib/terminfo/s,usr/lib/locale}
    cp /bin/busybox "$root/bin/busybox"
    cp "$SRC/tests/hil/guest_init.sh" "$root/init"
    chmod 755 "$root/init"
    cp "$HIL/vantaro" "$root/vantaro"
    cp "$SRC/examples/strings.046" "$SRC/examples/strings.146" "$root/work/"
    printf '; the changed line\r\n001008: A5 5A 00 FF 12 34 56 78\r\n' > "$root/work/CAMBIO.out"
    cp /lib/terminfo/s/screen "$root/lib/terminfo/s/"
    cp -r /usr/lib/locale/C.utf8 "$root/usr/lib/locale/"
    for m in usb-common usbcore xhci-hcd xhci-pci usbserial ftdi_sio; do
        ko="$(find "$KERNEL/lib/modules" -name "$m.ko*" | head -1)"
        [ -n "$ko" ] || { echo "hil: no module $m in $KERNEL" >&2; return 1; }
        case "$ko" in
        *.xz) xz -dc "$ko" > "$root/modules/$m.ko" ;;
        *.zst) zstd -qdc "$ko" > "$root/modules/$m.ko" ;;
        *) cp "$ko" "$root/modules/$m.ko" ;;
        esac
    done
    (cd "$root" && find . | cpio -o -H newc --quiet | gzip -1) > "$HIL/initrd.gz"
}

# The QEMU command line for scenario $1 with the K-line on pty $2.
qemu_command() {
    local scenario="$1" kline="$2" wakeup=auto
    [ "$scenario" = usb-native ] && wakeup=native
    local cmd=(qemu-system-x86_64 -accel tcg -m 256 -nic none -display none -monitor none
        -no-reboot -kernel "$(ls "$KERNEL"/boot/vmlinuz-*)" -initrd "$HIL/initrd.gz"
        -append "console=ttyS0 quiet loglevel=0 panic=-1 vantaro.scenario=$scenario vantaro.wakeup=$wakeup"
        -chardev stdio,id=con,signal=off -serial chardev:con
        -chardev "serial,id=kline,path=$kline")
    case "$scenario" in
    uart) cmd+=(-serial chardev:kline) ;;
    *) cmd+=(-serial null -device qemu-xhci -device usb-serial,chardev=kline
        -msg timestamp=on -trace usb_serial_handle_control -trace usb_serial_set_baud
        -D "$HIL/$scenario/qemu.log") ;;
    esac
    cmd+=(-serial "file:$HIL/$scenario/results")
    printf '%q ' "${cmd[@]}"
}

# Splits what the guest sent at its end into one file per section.
split_results() {
    awk -v dir="$1" '/^=== / { f = dir "/" $2; printf "" > f; next } f { print > f }' "$1/results"
    rm -f "$1/end"
}

# ---- judging --------------------------------------------------------------

# Byte k of the data line for address $2 in backup file $1.
backup_byte() { grep -a "^$2: " "$1" | tr -d '\r' | awk -v k="$3" '{ print $(k + 2) }'; }

# The five windows of image $1 as the backup's data lines.
image_lines() {
    local base
    for base in 1000 2000 3000 4000 5000; do
        od -An -v -tx1 -w8 -j $((0x$base)) -N 512 "$1" |
            awk -v a=$((0x$base)) '{ printf "%06X:", a; for (i = 1; i <= NF; i++) printf " %s", toupper($i); printf "\n"; a += 8 }'
    done
}

# The image before the restore with the changed line in it.
expected_after_restore() {
    cp "$1" "$2"
    printf '\xA5\x5A\x00\xFF\x12\x34\x56\x78' | dd of="$2" bs=1 seek=$((0x1008)) conv=notrunc status=none
}

check_report() {  # $1 report, $2 wake-ups expected
    grep -qx "wakeups: $2" "$1" || fail "the simulator saw $(grep wakeups "$1"), not $2"
}

# Backup then restore of the changed line, at the options panel.
backup_and_restore() {
    send 1
    wait_for "Back-Up EPROM: Introduzca nombre" 5
    send PRUEBA1
    wait_for "PRUEBA1.out" 3
    send Enter
    wait_for "Leyendo EPROM y volcando a fichero" 10
    wait_gone "Leyendo EPROM y volcando a fichero" 300
    wait_for "1. Realizar Back-Up desde CCM a fichero" 10
    cp "$dir/image.bin" "$dir/image-before.bin"
    send 2
    wait_for "Restore EPROM: Introduzca nombre" 5
    send CAMBIO
    send Enter
    wait_for "Restaurando EPROM desde fichero" 10
    wait_gone "Restaurando EPROM desde fichero" 60
    wait_for "1. Realizar Back-Up desde CCM a fichero" 10
    send Escape
    wait_for "M E N U     P R I N C I P A L" 10
}

check_backup_and_restore() {
    [ "$(wc -l < "$dir/PRUEBA1.out")" -eq 352 ] || fail "PRUEBA1.out is not a complete backup"
    image_lines "$dir/image-before.bin" > "$dir/expected.lines"
    grep -a '^00[0-9A-F]*: ' "$dir/PRUEBA1.out" | tr -d '\r' > "$dir/backup.lines"
    cmp -s "$dir/expected.lines" "$dir/backup.lines" ||
        fail "the backup differs from the module's image: $(diff "$dir/expected.lines" "$dir/backup.lines" | head -4)"
    expected_after_restore "$dir/image-before.bin" "$dir/image-expected.bin"
    cmp -s "$dir/image.bin" "$dir/image-expected.bin" ||
        fail "after the restore the image is not the old one with the changed line"
    grep -qx "deviations: 0" "$dir/report" || fail "deviations: $(cat "$dir/report")"
    check_report "$dir/report" 1
}

# Boots the guest for scenario $1 with vantaro-sim on its K-line; the
# guest's screen is the tmux window. Ends with the guest powered off, the
# simulator stopped and the guest's files in $dir.
run_guest() {
    local scenario="$1" detect=native
    dir="$HIL/$scenario"
    mkdir -p "$dir"
    [ "$scenario" = uart ] || { detect="qemu-trace=$dir/qemu.log"; : > "$dir/qemu.log"; }
    tmx kill-server 2>/dev/null || true
    start_sim "$dir/kline" --eeprom "$dir/image.bin" --report "$dir/report" \
        --wakeup-detect "$detect" $FAST_SIM
    start_shell
    run_in_shell "$(qemu_command "$scenario" "$(readlink "$dir/kline")")"
    wait_for "para el grupo VAG" 60
    wait_for "I M P O R T A N T E" 10
    send x
    wait_for "M E N U     P R I N C I P A L" 10
}

finish_guest() {
    send q
    wait_for "E2E-DONE-0" 60
    stop_sim
    split_results "$dir"
    [ "$(cat "$dir/status")" = 0 ] || fail "the program ended with status $(cat "$dir/status")"
    head -3 "$dir/trace.txt" | sed "s/^/  $1 trace: /"
}

scenario_uart() {
    run_guest uart
    send 1
    wait_for "1. Realizar Back-Up desde CCM a fichero" 60
    backup_and_restore
    finish_guest uart
    check_backup_and_restore
    grep -q -- "-- device /dev/ttyS1: driver [a-z0-9_]*; wake-up native (5 baud), chosen by driver" "$dir/trace.txt" ||
        fail "the trace does not name the 16550 and the native wake-up"
}

scenario_usb() {
    run_guest usb
    send 1
    wait_for "1. Realizar Back-Up desde CCM a fichero" 60
    backup_and_restore
    finish_guest usb
    check_backup_and_restore
    grep -q -- "-- device /dev/ttyUSB0: driver ftdi_sio on USB; wake-up break (drawn frame), chosen by driver" "$dir/trace.txt" ||
        fail "the trace does not name the FT232 and the break wake-up"
    grep -q -- "-- low latency on: latency timer [0-9]* ms, now 1 ms" "$dir/trace.txt" ||
        fail "the trace shows no low latency"
    local first last
    first="$(head -1 "$dir/latency.log")"
    last="$(tail -1 "$dir/latency.log")"
    [ "$first" != 1 ] || fail "the latency timer was 1 before the program set it"
    grep -qx 1 "$dir/latency.log" || fail "the latency timer never went to 1 ms"
    [ "$last" = "$first" ] || fail "the latency timer is $last after the program, not $first"
    echo "  usb latency timer: $first ms before, 1 ms during ($(grep -cx 1 "$dir/latency.log") samples), $last ms after"
}

scenario_usb_native() {
    run_guest usb-native
    send 1
    wait_for "El dispositivo no puede enviar a 5 baudios" 30
    wait_for "Vuelva a intentarlo con --wakeup break" 1
    send x
    wait_for "M E N U     P R I N C I P A L" 10
    finish_guest usb-native
    grep -q -- "-- echo of the 5-baud frame came too soon: the device cannot send 5 baud" "$dir/trace.txt" ||
        fail "the trace does not show the early echo"
    check_report "$dir/report" 0
    echo "  usb-native: the FT232 was set to $(grep -o 'baud rate [0-9]*' "$dir/qemu.log" | sort -u | tr '\n' ' ')"
}

# ---- the run --------------------------------------------------------------

start=$SECONDS
static_program
initramfs
passed=0
failed=0
for s in "${SCENARIOS[@]}"; do
    t=$SECONDS
    if ("scenario_${s//-/_}"); then
        passed=$((passed + 1))
        echo "hil: $s passed ($((SECONDS - t)) s)"
    else
        failed=$((failed + 1))
        echo "hil: $s FAILED ($((SECONDS - t)) s); its files: $HIL/$s" >&2
        E2E_KEEP=1
    fi
    stop_sim
done
echo "hil: $((SECONDS - start)) s"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
