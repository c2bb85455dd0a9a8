#!/usr/bin/env bash
# A headless run of a fixed number of frames ends through the quit path with status 0
# and the shutdown diagnostics.
set -euo pipefail
tolvara=$1
out=$(mktemp)
trap 'rm -f "$out"' EXIT

"$tolvara" --headless --frames 120 --fixed-dt 0.1 --verbose >"$out" 2>&1 || {
    echo "tolvara exited with status $?"
    cat "$out"
    exit 1
}
grep -qx "FactorySys::Dtor::Success" "$out" || {
    echo "no shutdown diagnostics"
    cat "$out"
    exit 1
}
