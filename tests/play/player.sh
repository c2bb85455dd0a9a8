#!/usr/bin/env bash
# The player on its test level, headless at 0.01 s a frame: walking left off the edge into
# the spike pit kills it once and brings it back at the checkpoint it passed two seconds
# later; the same walk on the pad's stick dies at the same spot.
set -euo pipefail
tolvara=$1
level=tests/scripts/player/levels/PlayerTest.xml
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

printf '1 activate\n2 key down LEFT\n300 key up LEFT\n' >"$dir/keys.txt"
printf '1 activate\n2 pad axis leftx -32768\n300 pad axis leftx 0\n' >"$dir/pad.txt"

for run in keys pad; do
    "$tolvara" --headless --frames 700 --fixed-dt 0.01 --level "$level" --input "$dir/$run.txt" --verbose \
        >"$dir/$run.out" 2>"$dir/$run.err" || {
        echo "$run: tolvara exited with status $?"
        cat "$dir/$run.err"
        exit 1
    }
    deaths=$(grep -c '^PlayerController::Death::at ' "$dir/$run.out" || true)
    [ "$deaths" = 1 ] || { echo "$run: $deaths deaths, expected 1"; grep PlayerController "$dir/$run.out"; exit 1; }
    grep -qxF 'PlayerController::Respawn::at (-250.00, 64.00)' "$dir/$run.out" || {
        echo "$run: no respawn at the checkpoint"
        grep PlayerController "$dir/$run.out"
        exit 1
    }
    if [ -s "$dir/$run.err" ]; then
        echo "$run: unexpected diagnostics"
        cat "$dir/$run.err"
        exit 1
    fi
done
keys=$(grep '^PlayerController::Death' "$dir/keys.out")
pad=$(grep '^PlayerController::Death' "$dir/pad.out")
[ "$keys" = "$pad" ] || { echo "keys: $keys, pad: $pad"; exit 1; }
