#!/usr/bin/env bash
# Builds a small level from nothing in the real editor, under Xvfb and driven by xdotool, and
# takes the pictures of docs/EDITOR.md along the way, so they show the editor as it is.
#   scripts/editor_screenshots.sh [tolvara] [folder]     defaults: build/tolvara, docs/editor
# The game runs on a copy of Assets/ with XDG folders of its own: nothing in the checkout or in
# the user's files changes. Look at every picture after running it.
set -euo pipefail
cd "$(dirname "$0")/.."
tolvara=$(realpath "${1:-build/tolvara}")
out=$(realpath -m "${2:-docs/editor}")
for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "editor_screenshots: $tool is missing" >&2; exit 1; }
done
mkdir -p "$out"
work=$(mktemp -d)
xvfb=
game=
cleanup() {
    # A level with unsaved changes asks before it closes, so a game still there is killed.
    if [ -n "$game" ] && kill "$game" 2>/dev/null; then
        for _ in $(seq 20); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$game" 2>/dev/null || true
        wait "$game" 2>/dev/null || true
    fi
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
cp -r Assets "$work/"
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data

# A display of its own, whichever number is free.
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$work/display")

cd "$work"
"$tolvara" --editor --level Assets/Data/Levels/Empty.xml --no-record >"$work/game.log" 2>&1 &
game=$!
for _ in $(seq 100); do xdotool search --name Tolvara >/dev/null 2>&1 && break; sleep 0.1; done
sleep 2

# Every press is held across a few frames: the editor reads the buttons and keys once a frame.
press() { xdotool keydown "$1"; sleep 0.15; xdotool keyup "$1"; sleep 0.4; }
chord() {
    local keys=("$@") i
    for ((i = 0; i < ${#keys[@]}; i++)); do xdotool keydown "${keys[i]}"; sleep 0.05; done
    sleep 0.15
    for ((i = ${#keys[@]} - 1; i >= 0; i--)); do xdotool keyup "${keys[i]}"; done
    sleep 0.6
}
click() { xdotool mousemove "$1" "$2"; sleep 0.2; xdotool mousedown 1; sleep 0.15; xdotool mouseup 1; sleep 0.5; }
# Right drag pans the editor camera: the world moves with the pointer.
pan() {
    xdotool mousemove "$1" "$2"; sleep 0.2; xdotool mousedown 3; sleep 0.1
    local s
    for s in $(seq 10); do
        xdotool mousemove $(($1 + ($3 - $1) * s / 10)) $(($2 + ($4 - $2) * s / 10)); sleep 0.04
    done
    sleep 0.15; xdotool mouseup 3; sleep 0.4
}
wheel() { local i; xdotool mousemove "$1" "$2"; for i in $(seq "$3"); do xdotool click "$4"; sleep 0.12; done; sleep 0.4; }
shot() { sleep 0.6; import -window root "$out/$1.png"; }

# The Resource Manager lists the archetypes by name, one row of 24 pixels each.
archetype_row() {
    local i=0 name
    while read -r name; do
        [ "$name" = "$1" ] && { echo $((114 + 24 * i)); return; }
        i=$((i + 1))
    done < <(cd Assets/Data/Archetypes && ls -- *.xml | sed 's/\.xml$//' | LC_ALL=C sort)
    echo "editor_screenshots: no archetype $1" >&2
    exit 1
}
place() { click 425 "$(archetype_row "$1")"; }

# 1. A new level: the camera alone.
chord ctrl n
chord ctrl r
click 340 90
shot 01-new-level

# 2. The ground, placed where the editor camera looks.
place GroundTiles
shot 02-ground

# 3. More ground to the right, a boar above the first piece, a checkpoint on the second.
click 572 40
wheel 640 360 12 5
pan 760 400 520 400
chord ctrl r
place GroundTiles
click 572 40
pan 520 300 760 420
chord ctrl r
place Boar
click 572 40
pan 760 420 520 420
chord ctrl r
place Checkpoint
click 572 40
shot 03-pieces

# 4. The boar picked, its transform open in the object properties.
click 400 372
click 1095 218
shot 04-properties

# 5. Saved under a name of its own.
chord ctrl shift s
click 180 114
xdotool type --delay 150 Meadow
sleep 0.3
shot 05-save
click 321 114
[ -f Assets/Data/Levels/Meadow.xml ] || [ -n "$(find "$XDG_DATA_HOME" -name Meadow.xml 2>/dev/null)" ] || {
    echo "editor_screenshots: the level was not saved" >&2
    cat "$work/game.log" >&2
    exit 1
}

click 593 386

# 6. Played from the editor, and stopped again.
press F5
sleep 2
shot 06-play
press F6
