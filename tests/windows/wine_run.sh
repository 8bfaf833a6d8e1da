#!/usr/bin/env bash
# The emulator of the Windows build's tests (CMAKE_CROSSCOMPILING_EMULATOR):
# runs a .exe under Wine in the build's own prefix, its COM ports pinned,
# where the machine's serial devices cannot be reached (wine_env.sh). The
# prefix is made, and its ports pinned, once, under a lock (ctest -j); a
# persistent server keeps each run near 0.1 s.
#   wine_run.sh BUILD_WIN PROGRAM.exe ARGS...
set -euo pipefail
trap 'echo "wine_run.sh: failed at line $LINENO" >&2' ERR
build=$(cd "$1" && pwd)
shift
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine_env.sh"
export WINEPREFIX=$build/wineprefix

if [ "${1:-}" = --prepare ]; then
    if [ ! -f "$WINEPREFIX/.ports-pinned" ]; then
        wine_env_init "$build" >&2
        touch "$WINEPREFIX/.ports-pinned"
    fi
    # The server and Wine's own services outlive this run: they must not
    # hold its output open (ctest and the tests' discovery read it to the end).
    # The server refuses to start (2) when it runs already.
    if wine_masked "$WINESERVER" -p60 </dev/null >/dev/null 2>&1; then
        wine_masked "$WINE" cmd /c exit </dev/null >/dev/null 2>&1 || true
        # A server started again maps the real devices again: point them away.
        for link in "$WINEPREFIX"/dosdevices/com*; do
            case "$(readlink "$link")" in /dev/ttyS*) ln -sfn /dev/null "$link" ;; esac
        done
    fi
    exit 0
fi

# The lock is not handed to the server and services that the preparation
# starts (-o): they outlive it.
flock -o "$build/.wine-lock" bash "$here/wine_run.sh" "$build" --prepare
wine_masked "$WINE" "$@"
