#!/usr/bin/env bash
# The main menu driven by the keyboard alone: Level Select and back with Escape, Options
# (the music volume one step down, the jump key changed to W) and back, then Start Game.
# The next start has the volume and the key from the settings file (a temporary
# XDG_CONFIG_HOME). Needs a display: headless runs never touch the file. (That the bound key
# stands for the action's is KeyBindingsTest's.)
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

run() { # name, frames, input
    local status=0
    SDL_AUDIODRIVER=dummy "$tolvara" --frames "$2" --fixed-dt 0.01 --verbose \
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

# The next start has them back: the volume, and W standing for the jump key, which the
# options panel shows (Down five times and Enter open it).
printf '1 activate\n' >second.in
for n in 1 2 3 4 5; do printf '%d key down DOWN\n%d key up DOWN\n' $((n * 10)) $((n * 10 + 1)); done >>second.in
printf '60 key down RETURN\n61 key up RETURN\n' >>second.in
run second 200 second.in
has second 'Settings::Load::windowed, sound on, music 0.900000, effects 1.000000, jump W'
has second 'MainMenuScript::Update::Opened "Options Menu", jump W'
