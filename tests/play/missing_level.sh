#!/usr/bin/env bash
# A start level that is missing or malformed is reported on standard error and the game
# runs on without it.
set -euo pipefail
tolvara=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

printf '<scene><entity_name name="cut off">' >"$dir/Broken.xml"
for level in "$dir/Nowhere.xml" "$dir/Broken.xml"; do
    "$tolvara" --headless --frames 20 --fixed-dt 0.1 --level "$level" >"$dir/out" 2>"$dir/err" || {
        echo "tolvara exited with status $? for $level"
        cat "$dir/out" "$dir/err"
        exit 1
    }
    grep -qF "Level '$level' could not be loaded" "$dir/err" || {
        echo "no diagnostic for $level"
        cat "$dir/err"
        exit 1
    }
done
