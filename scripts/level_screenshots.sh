#!/usr/bin/env bash
# Screenshots of every game level for the guides: the game's own window under Xvfb, a few
# seconds after the level starts, into docs/levels/. The window is told it has the focus
# (without a window manager nobody else does, and an inactive window pauses the game); in the
# playable levels the player walks right for two seconds first.
#   scripts/level_screenshots.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
tolvara=${1:-build}/tolvara
mkdir -p docs/levels
input=$(mktemp)
trap 'rm -f "$input"' EXIT
for level in Splash "Main Menu" Gold_Opening Gold_Cutscene_Beginning Gold_Level1 Gold_Level2 Gold_Level3 \
    Gold_Level4 Gold_Cutscene_Ending Gold_Credits; do
    echo "1 activate" >"$input"
    case $level in
    Gold_Level*) printf '30 key down RIGHT\n150 key up RIGHT\n' >>"$input" ;;
    esac
    shot="docs/levels/${level// /_}.png"
    xvfb-run -a -s "-screen 0 1280x720x24" sh -c \
        "'$tolvara' --level 'Assets/Data/Levels/$level.xml' --input '$input' & sleep 5; import -window root '$shot'; kill \$!; wait" \
        2>/dev/null || true
    echo "$shot"
done
# Each playable level again further on, where it combines what it taught: a copy of the level
# with the player standing at that part (x, y of its transform).
later=$(mktemp --suffix=.xml)
trap 'rm -f "$input" "$later"' EXIT
while read -r level x y; do
    sed '/name="Player"/,/<position/ s/<position x="[^"]*" y="[^"]*"/<position x="'"$x"'" y="'"$y"'"/' \
        "Assets/Data/Levels/$level.xml" >"$later"
    echo "1 activate" >"$input"
    shot="docs/levels/${level}_Later.png"
    xvfb-run -a -s "-screen 0 1280x720x24" sh -c \
        "'$tolvara' --level '$later' --input '$input' & sleep 6; import -window root '$shot'; kill \$!; wait" \
        2>/dev/null || true
    echo "$shot"
done <<'LIST'
Gold_Level1 9950 183
Gold_Level2 8950 375
Gold_Level3 13750 311
Gold_Level4 4000 55
LIST
