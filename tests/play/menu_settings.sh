#!/usr/bin/env bash
# Settings changed in the options panel last: a windowed run goes fullscreen and mutes,
# quits, and the next run starts fullscreen and muted from the settings file (in a
# temporary XDG_CONFIG_HOME). Needs a display: headless runs never touch the file.
set -euo pipefail
tolvara=$(realpath "$1")
if [ -z "${DISPLAY:-}" ]; then
    echo "no display: skipped (run the suite through ./run.sh tests)"
    exit 77
fi
levels=$(realpath tests/scripts/menus/levels)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -r Assets "$dir/Assets"
cp "$levels/Main Menu.xml" "$dir/Assets/Data/Levels/Main Menu.xml"
cd "$dir"
export XDG_CONFIG_HOME="$dir/config"
settings="$XDG_CONFIG_HOME/tolvara/settings.xml"

# Options, the fullscreen/windowed button, the sound button, Back, Quit, Yes. Each click is
# one frame (move, press, release), so that the pointer events the real window gets when
# it changes to or from fullscreen cannot come between the press and the release.
clicks=("10 640 420" "60 640 180" "110 640 270" "160 640 560" "210 640 560" "260 490 340")
{
    echo "1 activate"
    for click in "${clicks[@]}"; do
        read -r frame x y <<<"$click"
        printf '%s mouse move %s %s\n%s button down left\n%s button up left\n' "$frame" "$x" "$y" "$frame" "$frame"
    done
} >toggle.in

run() {
    local status=0
    SDL_AUDIODRIVER=dummy "$tolvara" --frames 3000 --fixed-dt 0.01 --verbose \
        --level "Assets/Data/Levels/Main Menu.xml" --input toggle.in >"$1.out" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        echo "$1: tolvara exited with status $status"
        cat "$1.out"
        exit 1
    fi
    grep -qxF 'MainMenuScript::Update::Quit' "$1.out" || { echo "$1: did not quit from the menu"; cat "$1.out"; exit 1; }
}

has() {
    grep -qxF -- "$2" "$1.out" || {
        echo "$1: missing $2"
        grep -E 'Settings|MainMenuScript' "$1.out" || true
        exit 1
    }
}

run first
has first 'Settings::Load::No settings file, defaults kept'
has first 'MainMenuScript::Update::Fullscreen, muted'
grep -q '<fullscreen value="true"' "$settings" && grep -q '<muted value="true"' "$settings" || {
    echo "settings not saved:"
    cat "$settings" || true
    exit 1
}

# The second run starts fullscreen and muted, so the same clicks go windowed and unmute.
run second
has second 'Settings::Load::fullscreen, muted, music 1.000000, effects 1.000000'
has second 'MainMenuScript::Update::Windowed, muted'
has second 'MainMenuScript::Update::Windowed, sound on'
grep -q '<fullscreen value="false"' "$settings" && grep -q '<muted value="false"' "$settings" || {
    echo "settings not saved again:"
    cat "$settings"
    exit 1
}
