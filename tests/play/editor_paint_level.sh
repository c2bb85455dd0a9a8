#!/usr/bin/env bash
# A level built from nothing in the editor with the palette, the brush and the fill, driven
# by scripted input as a designer's mouse and keys: a camera, ground, spikes, a platform
# with a boar on it, a checkpoint, the player and an exit. Saved with Ctrl+S, reopened in
# the editor, then played: the player walks right into the exit and the next level loads.
# The level starts as a copy of the game's empty level, so Ctrl+S saves it as the player's
# own copy in the player's data folder.
set -euo pipefail
tolvara=$1
source_dir=$(pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -r "$source_dir/Assets" "$dir/Assets"
cd "$dir"
export XDG_DATA_HOME="$dir/data"
level=Assets/Data/Levels/Built.xml
cp Assets/Data/Levels/Empty.xml "$level"

frame=1
input=build.txt
: >"$input"
at() { echo "$frame $*" >>"$input"; }
next() { frame=$((frame + ${1:-1})); }
key() { at key down "$1"; next; at key up "$1"; next; }
ctrl() { at key down CTRL; next; key "$1"; at key up CTRL; next 4; }
# The pointer over world point (x, y) of the editor camera at the origin, scale 1.
move() { at mouse move $((640 + $1)) $((360 - $2)); next; }
click() { move "$1" "$2"; at button down left; next; at button up left; next 2; }
drag() { # x0 y0 x1 y1: the left button held along the way, in steps of 32 units
    move "$1" "$2"
    at button down left
    next
    local x=$1
    while [ "$x" -le "$3" ]; do
        move "$x" "$4"
        x=$((x + 32))
    done
    at button up left
    next 2
}
# Steps through the palette (Bird, Boar, Camera, Checkpoint, GroundTiles, LevelExit,
# MovingSpike, Platform, Player, PressurePlateGate, Spikes, Totem, VinePlant): 6 for ]
# (forward), 4 for [ (back), and how many times.
archetype() {
    local i
    for ((i = 0; i < $2; i++)); do key "OEM_$1"; done
    next
}
hide_palette() { ctrl B; }

at activate
next 2
ctrl H # the hierarchy and the properties out of the way of the level
ctrl P
key B # the brush; the palette opens
next 3
hide_palette
archetype 6 3 # Camera
click 0 0
archetype 6 2 # GroundTiles
key U         # the fill: three pieces of ground side by side
next 3
hide_palette
drag -512 -256 512 -256
key B
next 3
hide_palette
archetype 6 6 # Spikes
click -640 0
archetype 4 3 # Platform
click -384 192
archetype 4 6 # Boar
click -384 288
archetype 6 2 # Checkpoint
click 64 0
archetype 6 5 # Player
click -256 64
archetype 4 3 # LevelExit
click 448 64
ctrl S
next 4
at quit

"$tolvara" --headless --fixed-dt 0.1 --verbose --editor --level "$level" --input build.txt >build.out 2>&1 || {
    echo "building: tolvara exited with status $?"
    tail -30 build.out
    exit 1
}
saved=$XDG_DATA_HOME/tolvara/Data/Levels/Built.xml
grep -q "LevelEditor::Status::Saved as your own copy $saved" build.out || {
    echo "the level was not saved as the player's copy"
    grep -E "LevelEditor|rror" build.out | tail -20
    exit 1
}
level=$saved
for piece in camera Ground Spikes Platform Boar Checkpoint Player LevelExit; do
    grep -q "name=\"$piece\"" "$level" || {
        echo "the saved level has no $piece"
        exit 1
    }
done
grounds=$(grep -cE 'entity_name name="Ground(\([0-9]+\))?"' "$level" || true)
[ "$grounds" -eq 3 ] || { echo "the fill laid $grounds pieces of ground, 3 expected"; exit 1; }

# Reopened in the editor, saved again unchanged: the same file.
cp "$level" first.xml
printf '1 activate\n5 key down CTRL\n6 key down S\n7 key up S\n8 key up CTRL\n12 quit\n' >reopen.txt
"$tolvara" --headless --fixed-dt 0.1 --editor --level "$level" --input reopen.txt >reopen.out 2>&1
cmp -s first.xml "$level" || { echo "reopening and saving changed the level"; diff first.xml "$level" | head; exit 1; }

# Played: walk right into the exit.
printf '1 activate\n20 key down RIGHT\n1400 key up RIGHT\n1500 quit\n' >walk.txt
"$tolvara" --headless --fixed-dt 0.01 --verbose --level "$level" --input walk.txt >walk.out 2>&1 || {
    echo "playing: tolvara exited with status $?"
    tail -30 walk.out
    exit 1
}
loads=$(grep -c '^successfully loaded\.$' walk.out || true)
[ "$loads" -ge 2 ] || {
    echo "the exit did not lead on ($loads level loads)"
    grep -iE "exit|level|player" walk.out | tail -20
    exit 1
}
