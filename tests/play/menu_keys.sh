#!/usr/bin/env bash
# The main menu driven by the keyboard alone: Level Select and back with Escape, Options
# (the music volume one step down, the jump key changed to W) and back, then Start Game.
# The next start has the volume and the key from the settings file (a temporary
# XDG_CONFIG_HOME), and W jumps. Needs a display: headless runs never touch the file.
set -euo pipefail
tolvara=$(realpath "$1")
if [ -z "${DISPLAY:-}" ]; then
    echo "no display: skipped (run the suite through ./run.sh tests)"
    exit 77
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -r Assets "$dir/Assets"
cd "$dir"
export XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data"
settings="$XDG_CONFIG_HOME/tolvara/settings.xml"

# One key press every 10 frames at 0.01 s, 60 after a button (the menu's click cooldown).
frame=1
{
    echo "1 activate"
    # Each panel opens with nothing highlighted; Down starts from the top, Up from the bottom.
    for key in DOWN DOWN DOWN RETURN wait ESCAPE wait DOWN DOWN DOWN DOWN DOWN RETURN wait \
        UP UP UP LEFT UP UP UP UP UP UP UP UP RETURN W ESCAPE wait DOWN RETURN; do
        if [ "$key" = wait ]; then
            frame=$((frame + 50))
            continue
        fi
        frame=$((frame + 10))
        printf '%d key down %s\n%d key up %s\n' "$frame" "$key" $((frame + 1)) "$key"
    done
} >keys.in

# A display of its own: on the suite's shared one another test's window can take the focus,
# and a level that loses it pauses.
own_display() {
    if command -v xvfb-run >/dev/null; then
        xvfb-run -a -s "-screen 0 1280x720x24" "$@"
    else
        "$@"
    fi
}

run() { # name, frames, input
    local status=0
    SDL_AUDIODRIVER=dummy own_display "$tolvara" --frames "$2" --fixed-dt 0.01 --verbose \
        --level "Assets/Data/Levels/Main Menu.xml" --input "$3" >"$1.out" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        echo "$1: tolvara exited with status $status"
        cat "$1.out"
        exit 1
    fi
}

has() {
    grep -qxF -- "$2" "$1.out" || {
        echo "$1: missing $2"
        grep -E 'Settings|MainMenuScript|PlayerController' "$1.out" || true
        exit 1
    }
}

run first 700 keys.in
has first 'MainMenuScript::Update::Opened "Level Select Menu"'
has first 'MainMenuScript::Update::Closed "Level Select Menu"'
has first 'MainMenuScript::Update::Opened "Options Menu"'
has first 'MainMenuScript::Update::Music volume 90%'
has first 'MainMenuScript::Update::Waiting for the Jump key'
has first 'MainMenuScript::Update::Jump key W'
has first 'MainMenuScript::Update::Closed "Options Menu"'
has first 'MainMenuScript::Update::Leaving for Gold_Cutscene_Beginning.xml'
grep -q '<musicVolume value="0.9' "$settings" && grep -q '<jump key="W"' "$settings" || {
    echo "settings not saved:"
    cat "$settings" || true
    exit 1
}

# The next start: the settings are back, and W jumps in the first level.
printf '1 activate\n150 key down W\n152 key up W\n' >jump.in
SDL_AUDIODRIVER=dummy own_display "$tolvara" --frames 200 --fixed-dt 0.01 --verbose \
    --level "Assets/Data/Levels/Gold_Level1.xml" --input jump.in >second.out 2>&1 || {
    echo "second: tolvara exited with status $?"
    cat second.out
    exit 1
}
has second 'Settings::Load::windowed, sound on, music 0.900000, effects 1.000000, jump W'
grep -q 'PlayerController::Update::Jump' second.out || {
    echo "second: W did not jump"
    grep -E 'Settings|PlayerController' second.out | head -20 || true
    exit 1
}
