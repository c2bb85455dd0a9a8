#!/usr/bin/env bash
# The editor on a copy of the showcase, headless, driven by scripted input. Play started
# from the editor (F5) or at start-up, then stopped (F6), leaves the level exactly as its
# file had it, although the crates fell meanwhile; edits followed by undoing every one
# of them give the same file again, and the edits alone do not.
set -euo pipefail
tolvara=$1
source_dir=$(pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -r "$source_dir/Assets" "$dir/Assets"
cd "$dir"
level=Assets/Data/Levels/Showcase.xml
cp "$level" original.xml
# The shipped level is only read: each save is the player's copy.
export XDG_DATA_HOME="$dir/data"
copy="$XDG_DATA_HOME/tolvara/Data/Levels/Showcase.xml"

run() { # name, extra options...; the input is in $dir/$name.txt
    local name=$1
    shift
    rm -f "$copy"
    "$tolvara" --headless --fixed-dt 0.1 --verbose --input "$name.txt" --level "$level" "$@" >"$name.out" 2>&1 || {
        echo "$name: tolvara exited with status $?"
        cat "$name.out"
        exit 1
    }
    grep -q "LevelEditor::Status::Saved as your own copy" "$name.out" || {
        echo "$name: the level was not saved as the player's copy"
        grep LevelEditor "$name.out" || true
        exit 1
    }
    cmp -s "$level" original.xml || { echo "$name: the shipped level was written"; exit 1; }
    cp "$copy" "$name.xml"
}

save='
70 key down CTRL
71 key down S
72 key up S
73 key up CTRL'

# The file as the editor writes it.
printf '1 activate\n%s\n' "$save" >saved.txt
run saved --editor --frames 80

# F5, two seconds of play, F6.
printf '1 activate\n3 key down F5\n4 key up F5\n30 key down F6\n31 key up F6\n%s\n' "$save" >played.txt
run played --editor --frames 80
grep -q "LevelEditor::BeginGame::Playing" played.out || { echo "play did not begin"; exit 1; }

# The game started at start-up, stopped with F6.
printf '1 activate\n30 key down F6\n31 key up F6\n%s\n' "$save" >stopped.txt
run stopped --frames 80

# Ctrl+H first: the hierarchy window covers the crate that is clicked.
edits='1 activate
2 key down CTRL
3 key down H
4 key up H
4 key up CTRL
5 mouse move 195 310
6 button down left
7 button up left
8 key down SHIFT
9 button down left
11 mouse move 735 393
13 button up left
14 key up SHIFT
15 key down CTRL
16 key down C
17 key up C
18 key down V
19 key up V
20 key up CTRL
22 key down DELETE
23 key up DELETE'
printf '%s\n%s\n' "$edits" "$save" >edited.txt
run edited --editor --frames 80
undo=$(for f in 31 33 35 37 39; do printf '%d key down Z\n%d key up Z\n' "$f" $((f + 1)); done)
printf '%s\n30 key down CTRL\n%s\n41 key up CTRL\n%s\n' "$edits" "$undo" "$save" >undone.txt
run undone --editor --frames 80

for name in played stopped undone; do
    cmp -s saved.xml "$name.xml" || {
        echo "$name: the level differs from the saved one"
        diff saved.xml "$name.xml" | head -20
        exit 1
    }
done
if cmp -s saved.xml edited.xml; then
    echo "the edits changed nothing"
    exit 1
fi
