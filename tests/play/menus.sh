#!/usr/bin/env bash
# The menus played headless with scripted mouse, keyboard and pad input: the splash opens
# the main menu, the main menu's buttons lead to the opening, to level 2, through the
# options and out of the game, and the pause menu of a level pauses and resumes it.
# Pixel (X, Y) is world (X - 640, 360 - Y) on the menu levels, whose camera is at the origin.
set -euo pipefail
tolvara=$(realpath "$1")
levels=$(realpath tests/scripts/menus/levels)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

cp -r Assets "$dir/Assets"
cp "$levels/Splash.xml" "$dir/Assets/Data/Levels/Splash.xml"
cp "$levels/Main Menu.xml" "$dir/Assets/Data/Levels/Main Menu.xml"
for playable in Gold_Cutscene_Beginning Gold_Level1 Gold_Level2 Gold_Level3 Gold_Level4; do
    cp "$levels/Paused.xml" "$dir/Assets/Data/Levels/$playable.xml"
done
cd "$dir"
# Every level reached before, so the level select offers all four.
export XDG_DATA_HOME="$dir/data"
mkdir -p "$XDG_DATA_HOME/tolvara"
printf '<Progress>%s</Progress>\n' "$(for n in 1 2 3 4; do printf '<reached level="Gold_Level%d.xml"/>' "$n"; done)" \
    >"$XDG_DATA_HOME/tolvara/progress.xml"

# play NAME LEVEL FRAMES: runs with input NAME.in, output in NAME.out; fails on a bad status.
play() {
    local status=0
    "$tolvara" --headless --frames "$3" --fixed-dt 0.01 --verbose --level "Assets/Data/Levels/$2" \
        --input "$1.in" >"$1.out" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        echo "$1: tolvara exited with status $status"
        cat "$1.out"
        exit 1
    fi
}

# expect NAME LINE...: each line occurs in NAME.out, in this order.
expect() {
    local name=$1 from=1 at
    shift
    for line in "$@"; do
        at=$(tail -n "+$from" "$name.out" | grep -nxF -m1 -- "$line" | cut -d: -f1 || true)
        if [ -z "$at" ]; then
            echo "$name: missing (in this order): $line"
            grep -E 'Menu|Button|Splash|Pause' "$name.out" || true
            exit 1
        fi
        from=$((from + at))
    done
}

# expect_pattern NAME REGEX: some whole line of NAME.out matches the extended regular expression.
expect_pattern() {
    grep -qxE -- "$2" "$1.out" || { echo "$1: no line matches $2"; exit 1; }
}

count() { grep -cxF -- "$2" "$1.out" || true; }

# The splash: two images of 3 s, then the main menu after the 2 s fade.
echo "1 activate" >splash.in
play splash Splash.xml 1000
expect splash 'SplashScreen::Update::Second image' 'SplashScreen::Update::Main menu' 'MainMenuScript::Init::Ready'

# Hover Options (one hover sound however long the pointer stays), then Start Game.
cat >start.in <<'IN'
1 activate
10 mouse move 640 420
30 mouse move 650 425
60 mouse move 640 210
61 button down left
62 button up left
IN
play start "Main Menu.xml" 400
[ "$(count start 'Button::Update::Hover sound "Options"')" = 1 ] || { echo "start: hover sound not once"; exit 1; }
expect start 'Button::Update::Clicked "Start Game"' \
    'MainMenuScript::Update::Leaving for Gold_Cutscene_Beginning.xml' 'PauseMenuScript::Init::Ready'

# Level Select then Level 2; the second Level 2 click 0.1 s later is ignored.
cat >level2.in <<'IN'
1 activate
10 mouse move 640 350
11 button down left
12 button up left
60 mouse move 800 180
61 button down left
62 button up left
71 button down left
72 button up left
IN
play level2 "Main Menu.xml" 400
expect level2 'Button::Update::Clicked "Level Select"' 'Button::Update::Clicked "Level 2"' \
    'MainMenuScript::Update::Leaving for Gold_Level2.xml' 'PauseMenuScript::Init::Ready'
[ "$(count level2 'Button::Update::Clicked "Level 2"')" = 1 ] || { echo "level2: clicked twice"; exit 1; }

# Options: fullscreen and back, mute and back; then Back, Quit and Yes end the run at once.
cat >options.in <<'IN'
1 activate
10 mouse move 640 420
11 button down left
12 button up left
60 mouse move 640 180
61 button down left
62 button up left
110 button down left
111 button up left
160 mouse move 640 270
161 button down left
162 button up left
210 button down left
211 button up left
260 mouse move 640 560
261 button down left
262 button up left
310 button down left
311 button up left
360 mouse move 490 340
361 button down left
362 button up left
IN
play options "Main Menu.xml" 100000
expect options 'Button::Update::Clicked "Options"' 'Button::Update::Clicked "Fullscreen"' \
    'MainMenuScript::Update::Fullscreen, sound on' 'Button::Update::Clicked "Windowed"' \
    'MainMenuScript::Update::Windowed, sound on' 'Button::Update::Clicked "Sound On"' \
    'MainMenuScript::Update::Windowed, muted' 'Button::Update::Clicked "Sound Off"' \
    'MainMenuScript::Update::Windowed, sound on' 'Button::Update::Clicked "Back"' \
    'Button::Update::Clicked "Quit Game"' 'Button::Update::Clicked "Yes"' 'MainMenuScript::Update::Quit'

# The pad alone: down to Start Game, south presses it.
cat >pad.in <<'IN'
1 activate
10 pad button down dpdown
11 pad button up dpdown
20 pad button down a
21 pad button up a
IN
play pad "Main Menu.xml" 100
expect pad 'Button::Update::Clicked "Start Game"' 'MainMenuScript::Update::Leaving for Gold_Cutscene_Beginning.xml'

# In a level: Escape pauses (the ambience with it), How To Play and Back, Resume goes on;
# Escape again, then Main Menu returns to the menu. The menu is fitted to the 720 units of the
# view (0.77 of its size, centred 7 above the camera): the clicks are where its buttons are.
cat >pause.in <<'IN'
1 activate
50 key down ESCAPE
51 key up ESCAPE
60 mouse move 640 353
61 button down left
62 button up left
110 mouse move 640 546
111 button down left
112 button up left
160 mouse move 640 237
161 button down left
162 button up left
300 key down ESCAPE
301 key up ESCAPE
360 mouse move 640 469
361 button down left
362 button up left
IN
play pause Gold_Level2.xml 800
# The camera follows the player, who stands at y 60: the menu opens over it, shrunk to fit the
# 720 units of the view and risen only as far as keeps its top in view (7 units).
expect_pattern pause 'PauseMenuScript::Update::Paused, [1-9][0-9]* sounds held, menu at \(0, 67\)'
expect pause 'PauseMenuScript::Init::Ready' \
    'PauseMenuScript::Update::How to play open' 'PauseMenuScript::Update::How to play closed' \
    'Button::Update::Clicked "Resume"' 'PauseMenuScript::Update::Resumed' \
    'PauseMenuScript::Update::Main menu' \
    'PauseMenuScript::Update::Resumed' 'MainMenuScript::Init::Ready'
