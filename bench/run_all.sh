#!/usr/bin/env bash
# Runs every benchmark program of a build and prints their figures, then the
# system bench's table of figures against their targets once more at the end.
set -uo pipefail
build="${1:-build}"
status=0
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
for b in "$build"/bench/*_bench; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    "$b" 2>&1 | tee -a "$log"
    [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
    echo
done
for b in "$(dirname "$0")"/*_bench.sh; do
    [ -f "$b" ] || continue
    echo "== $(basename "$b" .sh)"
    bash "$b" "$build" 2>&1 | tee -a "$log"
    [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
    echo
done
if grep -q '^-- system figures' "$log"; then
    echo "== figures and targets"
    sed -n '/^-- system figures/,/^-- end of system figures/p' "$log" | sed '1d;$d'
fi
if grep -q '^-- backup through a USB adapter' "$log"; then
    echo
    sed -n '/^-- backup through a USB adapter/,/^-- end of backup through a USB adapter/p' "$log" | sed '$d'
fi
exit $status
