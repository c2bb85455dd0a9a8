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

# Presses are held for a few frames, as a hand would.
press() { xdotool keydown "$1"; sleep 0.12; xdotool keyup "$1"; sleep 0.35; }
chord() {
    local keys=("$@") i
    for ((i = 0; i < ${#keys[@]}; i++)); do xdotool keydown "${keys[i]}"; sleep 0.05; done
    sleep 0.12
    for ((i = ${#keys[@]} - 1; i >= 0; i--)); do xdotool keyup "${keys[i]}"; done
    sleep 0.6
}
# The editor camera starts at the origin at scale 1: world point (x, y) is at window pixel
# (640 + x, 360 - y).
at() { xdotool mousemove $((640 + $1)) $((360 - $2)); sleep 0.15; }
click_at() { at "$1" "$2"; xdotool mousedown 1; sleep 0.12; xdotool mouseup 1; sleep 0.4; }
click_px() { xdotool mousemove "$1" "$2"; sleep 0.15; xdotool mousedown 1; sleep 0.12; xdotool mouseup 1; sleep 0.4; }
drag_at() { # x0 y0 x1 y1
    at "$1" "$2"; xdotool mousedown 1; sleep 0.1
    local s
    for s in $(seq 12); do
        at $(($1 + ($3 - $1) * s / 12)) $(($2 + ($4 - $2) * s / 12))
    done
    sleep 0.1; xdotool mouseup 1; sleep 0.4
}
# The palette in name order (Bird, Boar, Camera, Checkpoint, GroundTiles, LevelExit,
# MovingSpike, Platform, Player, PressurePlateGate, Spikes, Totem, VinePlant): ] steps
# forward, [ back.
forward() { local i; for ((i = 0; i < $1; i++)); do press bracketright; done; }
back() { local i; for ((i = 0; i < $1; i++)); do press bracketleft; done; }
shot() { sleep 0.6; import -window root "$out/$1.png"; }

# 1. The empty level, the panels put away, the brush taken: the palette opens.
chord ctrl h
chord ctrl p
press b
sleep 0.5
forward 3 # Camera
shot 01-palette

# 2. The camera the level is seen through, then three pieces of ground laid with the fill.
chord ctrl b # the palette out of the way of the clicks
click_at 0 0
forward 2 # GroundTiles
press u
sleep 0.5
chord ctrl b
drag_at -512 -256 512 -256
shot 02-ground

# 3. With the brush: spikes, a platform with a boar on it, a checkpoint, the player, the exit.
press b
sleep 0.5
chord ctrl b
forward 6 # Spikes
click_at -640 0
back 3 # Platform
click_at -384 192
back 6 # Boar
click_at -384 288
forward 2 # Checkpoint
click_at 64 0
forward 5 # Player
click_at -256 64
back 3 # LevelExit
at 448 64
chord ctrl b
shot 03-brush
chord ctrl b
click_at 448 64
shot 04-pieces

# 4. The select tool, the boar picked, its transform open in the properties.
press q
chord ctrl p
click_at -384 300
click_px 1030 224 # its Transform section
shot 05-properties

# 5. Saved under a name of its own.
chord ctrl shift s
click_px 180 114
xdotool type --delay 150 Meadow
sleep 0.3
shot 06-save
press Return
sleep 0.5
saved=$XDG_DATA_HOME/tolvara/Data/Levels/Meadow.xml
[ -f "$saved" ] || {
    echo "editor_screenshots: the level was not saved as $saved" >&2
    tail -20 "$work/game.log" >&2
    exit 1
}

# 6. Played from the editor: the player walks towards the exit. F6 stops play again.
press F5
sleep 1
xdotool keydown Right
sleep 1.5
shot 07-play
xdotool keyup Right
press F6
