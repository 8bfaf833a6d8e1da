#!/bin/busybox sh
# /init of the guest that `make hil` boots: the static program on the
# guest's console (ttyS0, the host's tmux window), its K-line on the
# 16550 ttyS1 or on the FT232 ttyUSB0, and what the host needs to judge
# the run sent over ttyS2 once the program has ended.
#   vantaro.scenario=uart|usb|usb-native   vantaro.wakeup=auto|native|break
/bin/busybox --install -s /bin
export PATH=/bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev

arg() { sed -n "s/.*vantaro\.$1=\([^ ]*\).*/\1/p" /proc/cmdline; }
scenario="$(arg scenario)"
wakeup="$(arg wakeup)"
results=/dev/ttyS2
stty -F "$results" raw -echo 115200

port=/dev/ttyS1
latency=""
case "$scenario" in
usb*)
    for m in usb-common usbcore xhci-hcd xhci-pci usbserial ftdi_sio; do
        insmod /modules/$m.ko
    done
    port=/dev/ttyUSB0
    i=0
    while [ ! -e "$port" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
    latency=/sys/class/tty/ttyUSB0/device/latency_timer
    ;;
esac

# The latency timer as the program leaves it, sampled all through the run.
: > /work/latency.log
if [ -n "$latency" ] && [ -e "$latency" ]; then
    (while :; do echo "$(cat $latency)" >> /work/latency.log; sleep 0.2; done) &
    sampler=$!
fi

stty -F /dev/ttyS0 rows 25 cols 80 sane
export HOME=/work TERM=screen LANG=C.UTF-8 LC_ALL=C.UTF-8 TERMINFO=/lib/terminfo
cd /work
echo "hil: guest ready, $scenario on $port" > /dev/ttyS0
/vantaro --port "$port" --wakeup "$wakeup" --trace /work/trace.txt \
    < /dev/ttyS0 > /dev/ttyS0 2> /work/stderr.txt
status=$?
[ -n "${sampler:-}" ] && kill "$sampler"
[ -n "$latency" ] && [ -e "$latency" ] && cat "$latency" >> /work/latency.log

{
    echo "=== status"
    echo "$status"
    for f in latency.log trace.txt stderr.txt PRUEBA1.out; do
        [ -e "/work/$f" ] || continue
        echo "=== $f"
        cat "/work/$f"
    done
    echo "=== end"
} > "$results"
sync
poweroff -f
