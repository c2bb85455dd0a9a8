#!/usr/bin/env bash
# A scripted quit ends the run before the frame limit; malformed lines are reported with
# their line numbers and skipped.
set -euo pipefail
tolvara=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

cat >"$dir/input.txt" <<'SCRIPT'
# walk right, jump, quit
1 key down RIGHT
3 key down SPACE
4 key up SPACE
4 jump high
5 mouse move 10
6 quit
SCRIPT

"$tolvara" --headless --frames 100000 --fixed-dt 0.1 --input "$dir/input.txt" >"$dir/out" 2>"$dir/err" || {
    echo "tolvara exited with status $?"
    cat "$dir/out" "$dir/err"
    exit 1
}
grep -q "line 5: unknown event 'jump'" "$dir/err" || { echo "line 5 not reported"; cat "$dir/err"; exit 1; }
grep -q "line 6: too few words" "$dir/err" || { echo "line 6 not reported"; cat "$dir/err"; exit 1; }
