#!/usr/bin/env bash
# The recorded playthrough (tests/game/PlaythroughTest.cpp records it) through the real
# executable: from the splash through the menu, the opening, the four levels and the ending
# back to the main menu. Every level load is logged; the run must load all nine and start the
# menu music twice, or some level could not be finished.
set -euo pipefail
tolvara=$1
recording=tests/play/levels/playthrough.input
if [ ! -f "$recording" ]; then
    echo "skipped: no recorded playthrough yet"
    exit 77
fi
if ! grep -q 'comp_type="playercontroller"' Assets/Data/Levels/Gold_Level1.xml; then
    echo "skipped: the levels were made without the game's scripts"
    exit 77
fi
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$tolvara" --headless --fixed-dt 0.01 --input "$recording" --verbose >"$out" 2>&1 || {
    echo "tolvara exited with status $?"
    tail -40 "$out"
    exit 1
}
loads=$(grep -c '^successfully loaded\.$' "$out" || true)
menus=$(grep -cF 'AudioPlayer::Init::Looping "MusicMenu"' "$out" || true)
if [ "$loads" -ne 9 ] || [ "$menus" -ne 2 ]; then
    echo "the playthrough loaded $loads levels (9 expected) and reached the menu $menus times (2 expected)"
    grep -E 'successfully loaded|failed to be loaded|AudioPlayer::Init' "$out" || true
    exit 1
fi
