#!/usr/bin/env bash
# A --level or --input file that cannot be read ends the run with status 1 and a message
# naming it, before anything starts; a level that is there but malformed is reported on
# standard error and the game runs on without it.
set -euo pipefail
tolvara=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

for option in --level --input; do
    for file in "$dir/Nowhere.txt" "$dir"; do
        status=0
        "$tolvara" --headless --frames 20 --fixed-dt 0.1 "$option" "$file" >"$dir/out" 2>"$dir/err" || status=$?
        [ "$status" -eq 1 ] || {
            echo "tolvara exited with status $status for $option $file"
            cat "$dir/out" "$dir/err"
            exit 1
        }
        grep -qF "file '$file' cannot be read" "$dir/err" || {
            echo "no message naming $file"
            cat "$dir/err"
            exit 1
        }
    done
done

printf '<scene><entity_name name="cut off">' >"$dir/Broken.xml"
"$tolvara" --headless --frames 20 --fixed-dt 0.1 --level "$dir/Broken.xml" >"$dir/out" 2>"$dir/err" || {
    echo "tolvara exited with status $? for a malformed level"
    cat "$dir/out" "$dir/err"
    exit 1
}
grep -qF "Level '$dir/Broken.xml' could not be loaded" "$dir/err" || {
    echo "no diagnostic for the malformed level"
    cat "$dir/err"
    exit 1
}
