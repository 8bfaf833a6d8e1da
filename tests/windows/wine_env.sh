# Sourced by the Windows test scripts: a Wine prefix of the build's own, no
# COM port of it mapped to a real serial device, and every wine command run
# where the machine's serial devices cannot be reached.
#
# Wine maps COM1, COM2... to /dev/ttyS0, /dev/ttyS1... when its server
# starts, and a program that opens such a port sets the real device's line
# (the console on many machines). So: every wine command runs in a private
# mount namespace where /dev/ttyS* are /dev/null (wine_masked), and before
# any program runs, every COM port of the prefix is pinned in the registry
# (HKLM\Software\Wine\Ports) to the paths we give, the others left unused.
#
#   wine_env_init BUILD_WIN   sets WINEPREFIX=BUILD_WIN/wineprefix, makes it
#   wine_pin_ports [PATH]     COM1 to PATH (default /dev/null), no other port
#   wine_masked CMD...        runs CMD with /dev/ttyS* masked
#   wine_stop                 ends this prefix's wineserver
#   serial_snapshot FILE      the host's serial devices' settings, read without opening them

export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installer
unset DISPLAY WAYLAND_DISPLAY

WINE=$(command -v wine || command -v wine64 || true)
WINESERVER=$(command -v wineserver || ls /usr/lib/wine/wineserver64 2>/dev/null || true)

wine_masked() {
    local cmd='for d in /dev/ttyS*; do [ -e "$d" ] && mount --bind /dev/null "$d" || exit 97; done; exec "$@"'
    if [ "$(id -u)" -eq 0 ]; then
        unshare -m --propagation private sh -c "$cmd" sh "$@"
    else
        unshare -r -m --propagation private sh -c "$cmd" sh "$@"
    fi
}

wine_stop() {
    [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ] && wine_masked "$WINESERVER" -k 2>/dev/null || true
}

wine_pin_ports() {
    local first=${1:-/dev/null} n reg
    # Every COM number Wine knows (1 to 256) is pinned, since Wine gives a
    # real device the first number left free.
    reg=$(mktemp "${TMPDIR:-/tmp}/vantaro-ports-XXXXXX.reg")
    {
        printf 'REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Wine\\Ports]\r\n'
        printf '"COM1"="%s"\r\n' "$first"
        for n in $(seq 2 256); do printf '"COM%d"=""\r\n' "$n"; done
    } >"$reg"
    wine_masked "$WINE" regedit /S "$(wine_masked "$WINE" winepath -w "$reg" 2>/dev/null </dev/null)" </dev/null >/dev/null 2>&1
    rm -f "$reg"
    # The server maps the ports when it starts: start it again, then check.
    wine_masked "$WINESERVER" -k </dev/null >/dev/null 2>&1 || true
    wine_masked "$WINESERVER" -w </dev/null >/dev/null 2>&1 || true
    wine_masked "$WINE" cmd /c exit </dev/null >/dev/null 2>&1 || true
    # Wine reads COM1 to COM255 from the registry ("" leaves a number
    # unused) and still gives a real device the last number: that link is
    # pointed at /dev/null while the server runs (ports are looked up when
    # opened), and every link is checked.
    local link
    for link in "$WINEPREFIX"/dosdevices/com*; do
        case "$(readlink "$link")" in
            /dev/ttyS*) ln -sfn /dev/null "$link" ;;
        esac
    done
    for link in "$WINEPREFIX"/dosdevices/com*; do
        case "$(readlink "$link")" in
            /dev/ttyS*) echo "wine_env: $(basename "$link") of the prefix leads to $(readlink "$link")" >&2; return 1 ;;
        esac
    done
    link=$(readlink "$WINEPREFIX/dosdevices/com1" 2>/dev/null || true)
    if [ "$link" != "$first" ]; then
        echo "wine_env: com1 leads to '$link', not $first" >&2
        return 1
    fi
}

wine_env_init() {
    local build=$1
    [ -n "$WINE" ] || { echo "wine_env: wine is not installed" >&2; return 1; }
    export WINEPREFIX
    WINEPREFIX=$(cd "$build" && pwd)/wineprefix
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        wine_masked "$WINE" wineboot -i </dev/null >/dev/null 2>&1 || true
        wine_masked "$WINESERVER" -w </dev/null >/dev/null 2>&1 || true
    fi
    wine_pin_ports /dev/null
}

serial_snapshot() {
    local out=$1 d a
    : >"$out"
    for d in /sys/class/tty/ttyS*; do
        [ -d "$d" ] || continue
        for a in "$d"/*; do
            [ -f "$a" ] && [ -r "$a" ] || continue
            case "$(basename "$a")" in uevent) continue ;; esac
            printf '%s=%s\n' "$a" "$(cat "$a" 2>/dev/null | tr '\n' ' ')" >>"$out"
        done
    done
    # The transfer counters move with the console's own output: left out.
    [ -r /proc/tty/driver/serial ] && sed -E 's/ (tx|rx|fe|pe|brk|oe|bo):[0-9]+//g' /proc/tty/driver/serial >>"$out"
    return 0
}
