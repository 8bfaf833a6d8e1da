#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks for one of the project's
# commands, and nothing more:
#   build    compile and run the program (make demo, make install)
#   test     the tests as well (make test): GoogleTest, tmux
#   bench    the benchmark programs (make bench): tmux for the USB latency bench
#   package  the Debian package (make package): dpkg-dev, file
#   windows  the Windows build and its tests under Wine (make windows,
#            make windows-test, make windows-package): mingw-w64, Wine, zip
#   ci       everything CI runs, with clang for the fuzzers
# Only missing packages are installed; apt-get runs through sudo when the
# caller is not root.
set -euo pipefail

build=(g++ make cmake pkg-config libncurses-dev)
case "${1:-build}" in
    build) packages=("${build[@]}") ;;
    bench) packages=("${build[@]}" tmux) ;;
    test) packages=("${build[@]}" libgtest-dev tmux) ;;
    package) packages=("${build[@]}" dpkg-dev file) ;;
    windows) packages=(make cmake g++-mingw-w64-x86-64-posix googletest wine wine64 zip tmux util-linux) ;;
    ci) packages=("${build[@]}" libgtest-dev tmux dpkg-dev file clang libclang-rt-14-dev
        g++-mingw-w64-x86-64-posix googletest wine wine64 zip util-linux) ;;
    *)
        echo "usage: $0 [build|test|bench|package|windows|ci]" >&2
        exit 2
        ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null; then
    as_root=(sudo)
    echo "(through sudo, which may ask for your password)"
else
    echo "setup: need root (or sudo) to install: ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
