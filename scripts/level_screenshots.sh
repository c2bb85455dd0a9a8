#!/usr/bin/env bash
# Screenshots of every game level for the README: the game's own window under Xvfb, a few
# seconds after the level starts, into docs/levels/.
#   scripts/level_screenshots.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
tolvara=${1:-build}/tolvara
mkdir -p docs/levels
for level in Splash "Main Menu" Gold_Opening Gold_Cutscene_Beginning Gold_Level1 Gold_Level2 Gold_Level3 \
    Gold_Level4 Gold_Cutscene_Ending; do
    shot="docs/levels/${level// /_}.png"
    xvfb-run -a -s "-screen 0 1280x720x24" sh -c \
        "'$tolvara' --level 'Assets/Data/Levels/$level.xml' & sleep 4; import -window root '$shot'; kill \$!; wait" \
        2>/dev/null || true
    echo "$shot"
done
