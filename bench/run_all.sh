#!/usr/bin/env bash
# Runs every benchmark program of a build and prints their figures.
set -uo pipefail
build="${1:-build}"
status=0
for b in "$build"/bench/*_bench; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    "$b" || status=1
    echo
done
exit $status
