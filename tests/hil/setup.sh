#!/usr/bin/env bash
# What `make hil` needs on a Debian machine: QEMU, a static busybox and
# cpio from the archive, and Debian's own kernel with its modules, unpacked
# into a cache directory (it is never installed on this machine). Does
# nothing that is already done. Prints the kernel's directory.
set -euo pipefail
CACHE="${VANTARO_HIL_CACHE:-/var/cache/vantaro-hil}"

packages=(qemu-system-x86 busybox-static cpio ncurses-base libncurses-dev libc-bin)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
updated=""
if [ ${#missing[@]} -gt 0 ]; then
    echo "hil: installing ${missing[*]}" >&2
    "${as_root[@]}" apt-get update -qq
    updated=1
    "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

# linux-image-amd64 names the current kernel package; its files go into the
# cache as they are in the package.
kernel_package() {
    apt-cache depends linux-image-amd64 2>/dev/null | awk '/Depends: linux-image-[0-9]/ { print $2; exit }'
}
pkg="$(kernel_package)"
if [ -z "$pkg" ] && [ -z "$updated" ]; then
    "${as_root[@]}" apt-get update -qq
    pkg="$(kernel_package)"
fi
[ -n "$pkg" ] || { echo "hil: no linux-image-amd64 in the package lists" >&2; exit 1; }
dir="$CACHE/$pkg"
if [ ! -e "$dir/.unpacked" ]; then
    echo "hil: fetching $pkg" >&2
    mkdir -p "$dir"
    tmp="$(mktemp -d)"
    # apt's download user must be able to write there.
    chmod 777 "$tmp"
    (cd "$tmp" && apt-get download -qq "$pkg" >&2)
    dpkg-deb -x "$tmp"/*.deb "$dir"
    rm -rf "$tmp"
    touch "$dir/.unpacked"
fi
echo "$dir"
