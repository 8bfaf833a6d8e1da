#!/usr/bin/env bash
# NO_COLOR on a colour terminal: no colour is sent, and the doors the module
# does not report show dim beside the bold ones it does.
set -euo pipefail
BUILD="$(cd "$1" && pwd)"
source "$(dirname "$0")/tmux_lib.sh"

start_shell
run_program "env NO_COLOR=1 $BUILD/vantaro --simulate --doors 5 $FAST_SIM"
to_main_menu
send 1
wait_for "puerta Trasera Derecha" 15
# The style in force where the text $2 begins: SGR $1 (bold 1, dim 2) in
# the last SGR sent before it, the default colours (39, 49) aside; that SGR
# may be rows before, where the text's style began.
styled_as() {
    local all before last
    all="$(screen_escapes)"
    [[ "$all" == *"$2"* ]] || return 1
    before="${all%%"$2"*}"
    last="$(grep -oE $'\e\\[[0-9;]*m' <<< "$before" | grep -vE $'^\e\\[(39|49)m$' | tail -1)"
    [[ "$last" =~ ^$'\e'\[([0-9]+\;)*$1m$ ]]
}
screen_escapes | grep -qE $'\e\\[([0-9;]*;)?(3[0-7]|4[0-7]|38;5|48;5)(;[0-9;]*)?m' &&
    fail "colours sent although NO_COLOR is set"
styled_as 1 '4. "Long Coding" puerta Delantera Izquierda' || fail "present door not bold"
styled_as 2 '5. "Long Coding" puerta Delantera Derecha' || fail "absent door not dim"
styled_as 2 '7. "Long Coding" puerta Trasera Derecha' || fail "absent door not dim"
styled_as 2 '4. "Long Coding" puerta Delantera Izquierda' && fail "present door dim"
send q
wait_for "M E N U     P R I N C I P A L" 10
send q
expect_exit 0 10
echo "monochrome e2e: ok"
