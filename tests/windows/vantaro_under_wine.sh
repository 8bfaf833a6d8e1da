#!/usr/bin/env bash
# vantaro.exe under Wine on the pseudo-terminal LINK as COM1: COM1 of the
# build's prefix pinned to LINK (every other port unused), the machine's
# serial devices masked, and libvantaro-breaklog.so preloaded into Wine so
# that vantaro-sim reads the break-drawn wake-up from VANTARO_BREAK_LOG
# (a pseudo-terminal drops the break itself).
#   vantaro_under_wine.sh LINUX_BUILD WINDOWS_BUILD LINK [OPTIONS...]
set -euo pipefail
linux=$(cd "$1" && pwd)
windows=$(cd "$2" && pwd)
link=$3
shift 3
source "$(dirname "$0")/wine_env.sh"
export WINEPREFIX=$windows/wineprefix
flock -o "$windows/.wine-lock" bash "$(dirname "$0")/wine_run.sh" "$windows" --prepare
flock -o "$windows/.wine-lock" bash -c "source '$(dirname "$0")/wine_env.sh'; wine_pin_ports '$link'"
exec bash -c "$(declare -f wine_masked); wine_masked env LD_PRELOAD='$linux/libvantaro-breaklog.so' \"\$@\"" \
    sh "$WINE" "$windows/vantaro.exe" --port COM1 "$@"
