#!/usr/bin/env bash
# The configured start level is the showcase: ten seconds of it headless start its ambience
# loop at the level start, and the loop is still playing when the run ends.
set -euo pipefail
tolvara=$1
out=$(mktemp)
trap 'rm -f "$out"' EXIT

"$tolvara" --headless --frames 600 --fixed-dt 0.0166666667 --verbose >"$out" 2>&1 || {
    echo "tolvara exited with status $?"
    cat "$out"
    exit 1
}
for line in 'AudioPlayer::Init::Looping "DayLoop"' 'AudioPlayer::Stop::"DayLoop" was playing, stopped'; do
    grep -qxF "$line" "$out" || {
        echo "missing: $line"
        grep AudioPlayer "$out" || true
        exit 1
    }
done
# Every collider's body is read from its own element: nothing is refused.
if grep -qF "Component already exists" "$out"; then
    echo "a component was reported refused although every element was read"
    exit 1
fi
