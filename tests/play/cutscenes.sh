#!/usr/bin/env bash
# The opening plays to level 1 and the ending to the main menu, each on its own; Escape
# and the pad's start button skip either at any moment. The runs use the cutscene test
# levels in a copy of the working directory whose level 1 and main menu are stand-ins
# that loop a sound of their own, which --verbose names.
set -euo pipefail
tolvara=$(realpath "$1")
levels=$(pwd)/tests/scripts/cutscenes/levels
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

mkdir -p "$dir/Assets/Data/Levels"
for entry in Assets/*; do
    [ "$entry" = Assets/Data ] || ln -s "$(pwd)/$entry" "$dir/$entry"
done
for entry in Assets/Data/*; do
    [ "$entry" = Assets/Data/Levels ] || ln -s "$(pwd)/$entry" "$dir/$entry"
done
cp "$levels"/*.xml "$dir/Assets/Data/Levels/"
marker() {
    cat <<LEVEL
<?xml version="1.0"?>
<scene><entity_name name="Marker" player="false" tag="None" persistant="false">
<component comp_type="audio"><enabled comp_enabled="true" /><audio curSound="0" /><sound>
<sound0 soundName="$1" volumeInit="1" volume="1" volumeMin="0" volumeMax="1" rate="0" loopNum="0" affectByDistance="false" distanceMin="0" distanceMax="100" />
</sound></component>
<component comp_type="audioplayer"><enabled comp_enabled="true" /><AudioPlayer /></component>
</entity_name></scene>
LEVEL
}
marker MusicMeadow >"$dir/Assets/Data/Levels/Gold_Level1.xml"
marker MusicMenu >"$dir/Assets/Data/Levels/Main Menu.xml"
cd "$dir"

# run LEVEL FRAMES [INPUT]: a headless run at 0.01 s a frame; the output goes to $dir/out.
run() {
    local input=()
    [ -n "${3:-}" ] && input=(--input "$3")
    "$tolvara" --headless --frames "$2" --fixed-dt 0.01 --level "Assets/Data/Levels/$1" "${input[@]}" \
        --verbose >out 2>err || {
        echo "tolvara exited with status $? on $1"
        cat err
        exit 1
    }
}
reached() { grep -q "AudioPlayer::Init::Looping \"$1\"" out; }
expect() { # expect LEVEL FRAMES SOUND yes|no [INPUT]
    run "$1" "$2" "${5:-}"
    if reached "$3"; then got=yes; else got=no; fi
    [ "$got" = "$4" ] || {
        echo "$1 after $2 frames${5:+ with $(tr '\n' ';' <"$5")}: reached $3: $got, expected $4"
        grep -v 'file read in' out | tail -20
        exit 1
    }
}

# The opening walks for about 2 s, runs its 12 s timeline, then fades out for 2 s.
expect Opening.xml 1500 MusicMeadow no
expect Opening.xml 1800 MusicMeadow yes
# The ending plays for about 10 s, then fades out for 2 s.
expect Ending.xml 900 MusicMenu no
expect Ending.xml 1500 MusicMenu yes

# Skipping: the key held for one frame at different moments; the level after the fade.
for frame in 1 120 700; do
    printf '%d key down ESCAPE\n%d key up ESCAPE\n' "$frame" $((frame + 1)) >skip.txt
    printf '%d pad button down start\n%d pad button up start\n' "$frame" $((frame + 1)) >pad.txt
    for input in skip.txt pad.txt; do
        expect Opening.xml $((frame + 215)) MusicMeadow yes "$input"
        expect Ending.xml $((frame + 215)) MusicMenu yes "$input"
    done
done
