#!/usr/bin/env bash
# Files built to hurt a loader: a start level nested 100 000 entities deep, an animation
# file with a million frames, a PNG whose header claims 100 000 x 100 000 pixels and a
# truncated OGG file. Each is reported and the game runs on to a normal quit.
set -euo pipefail
tolvara=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

mkdir -p "$dir/Assets/Data/Levels" "$dir/Assets/Animations" "$dir/Assets/Sprites" "$dir/Assets/Audio"
cp -r "$source_dir/Assets/Configurations" "$dir/Assets/"
cp "$source_dir/Assets/Data/Levels/Empty.xml" "$dir/Assets/Data/Levels/"
awk 'BEGIN {
    printf "<scene>"
    for (i = 0; i < 100000; i++) printf "<entity_name name=\"e\"><children>"
    for (i = 0; i < 100000; i++) printf "</children></entity_name>"
    printf "</scene>"
}' >"$dir/Assets/Data/Levels/Deep.xml"
awk 'BEGIN {
    printf "<Animation animName=\"Long\" sheetName=\"Default\">\n"
    for (i = 0; i < 1000000; i++) printf "<sprite%d u=\"0\" v=\"0\" uMax=\"1\" vMax=\"1\"/>\n", i
    printf "</Animation>\n"
}' >"$dir/Assets/Animations/Long.xml"
cp "$source_dir/fuzz/corpus/texture/HugeHeader.png" "$dir/Assets/Sprites/"
head -c 3000 "$source_dir/Assets/Audio/Player/PlayerLand.ogg" >"$dir/Assets/Audio/Cut.ogg"

cd "$dir"
"$tolvara" --headless --frames 20 --fixed-dt 0.1 --verbose --level Assets/Data/Levels/Deep.xml \
    >"$dir/out" 2>"$dir/err" || {
    echo "tolvara exited with status $?"
    tail -n 20 "$dir/out" "$dir/err"
    exit 1
}
expect() {
    grep -qF "$2" "$dir/$1" || {
        echo "no report containing: $2"
        tail -n 20 "$dir/out" "$dir/err"
        exit 1
    }
}
expect err "Level 'Assets/Data/Levels/Deep.xml' could not be loaded (entities nested too deep)"
expect out "More than 4096 frames in $dir/Assets/Animations/Long.xml"
expect out "failed to load texture : path = $dir/Assets/Sprites/HugeHeader.png"
expect out "Cannot decode $dir/Assets/Audio/Cut.ogg"
expect out "FactorySys::Dtor::Success"
