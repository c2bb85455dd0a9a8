#!/usr/bin/env bash
# The recorded playthrough (tests/game/PlaythroughTest.cpp records it) through the real
# executable: from the splash through the menu, the opening, the four levels, the ending and
# the credits back to the main menu. Every level load is logged; the run must load all ten and
# start the menu music twice, or some level could not be finished.
set -euo pipefail
tolvara=$1
recording=tests/play/levels/playthrough.input
if [ ! -f "$recording" ]; then
    echo "skipped: no recorded playthrough yet"
    exit 77
fi
out=$(mktemp)
trap 'rm -f "$out"' EXIT
# A build without the game's scripts cannot play: the level reader meets components it lacks.
for level in Splash "Main Menu" Gold_Cutscene_Beginning Gold_Level1 Gold_Level2 Gold_Level3 Gold_Level4 \
    Gold_Cutscene_Ending Gold_Credits; do
    "$tolvara" --headless --frames 1 --fixed-dt 0.01 --verbose --level "Assets/Data/Levels/$level.xml" >"$out" 2>&1 || true
    if grep -qE 'Attempt to add a component that does not exist\.|is not known to this build' "$out"; then
        echo "skipped: this build lacks scripts that $level.xml names"
        exit 77
    fi
done
"$tolvara" --headless --fixed-dt 0.01 --input "$recording" --verbose >"$out" 2>&1 || {
    echo "tolvara exited with status $?"
    tail -40 "$out"
    exit 1
}
loads=$(grep -c '^successfully loaded\.$' "$out" || true)
menus=$(grep -cF 'AudioPlayer::Init::Looping "MusicMenu"' "$out" || true)
if [ "$loads" -ne 10 ] || [ "$menus" -ne 2 ]; then
    echo "the playthrough loaded $loads levels (10 expected) and reached the menu $menus times (2 expected)"
    grep -E 'successfully loaded|failed to be loaded|AudioPlayer::Init' "$out" || true
    exit 1
fi
