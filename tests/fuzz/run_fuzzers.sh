#!/usr/bin/env bash
# Runs every fuzzer built in BUILD_DIR (cmake -DVANTARO_FUZZ=ON, CXX=clang++)
# for SECONDS each, with a corpus kept under BUILD_DIR/fuzz-corpus, and prints
# what each did: executions, crashes. Builds nothing. Exit status 1 when any
# fuzzer found a crash.
set -uo pipefail
if [ $# -ne 2 ]; then
    echo "usage: $0 BUILD_DIR SECONDS" >&2
    exit 2
fi
BUILD="$(cd "$1" && pwd)" || exit 2
SECONDS_EACH="$2"
SRC="$(cd "$(dirname "$0")/../.." && pwd)"

shopt -s nullglob
fuzzers=("$BUILD"/tests/fuzz/*_fuzz)
if [ ${#fuzzers[@]} -eq 0 ]; then
    echo "no fuzzers in $BUILD/tests/fuzz (configure with -DVANTARO_FUZZ=ON and CXX=clang++)" >&2
    exit 2
fi

found=0
for fuzzer in "${fuzzers[@]}"; do
    name="$(basename "$fuzzer")"
    corpus="$BUILD/fuzz-corpus/$name"
    artifacts="$BUILD/fuzz-artifacts/$name"
    mkdir -p "$corpus" "$artifacts"
    # Seeds: the texts files the program ships, for the texts readers, and
    # a fuzzer's own under tests/fuzz/seeds/NAME (the undo records).
    cp -n "$SRC"/examples/strings.* "$SRC"/examples/faults.* "$SRC"/examples/groups.* \
        "$SRC"/examples/actuators.* "$corpus"/ 2>/dev/null || true
    cp -n "$SRC"/tests/fuzz/seeds/"$name"/* "$corpus"/ 2>/dev/null || true
    log="$BUILD/fuzz-artifacts/$name.log"
    (cd "$artifacts" && "$fuzzer" -max_total_time="$SECONDS_EACH" -print_final_stats=1 \
        -artifact_prefix="$artifacts/" "$corpus" > "$log" 2>&1)
    status=$?
    execs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)"
    crashes=("$artifacts"/crash-* "$artifacts"/leak-* "$artifacts"/timeout-* "$artifacts"/oom-*)
    echo "$name: executions ${execs:-unknown}, crashes ${#crashes[@]}, exit status $status, corpus $(ls "$corpus" | wc -l) inputs"
    for c in "${crashes[@]}"; do echo "  $c"; done
    if [ $status -ne 0 ] || [ ${#crashes[@]} -ne 0 ]; then found=1; fi
done
exit $found
