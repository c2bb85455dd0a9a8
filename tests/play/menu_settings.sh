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

# Options, the fullscreen/windowed button, the sound button, Back, Quit, Yes.
cat >toggle.in <<'IN'
1 activate
10 mouse move 640 420
11 button down left
12 button up left
60 mouse move 640 180
61 button down left
62 button up left
110 mouse move 640 270
111 button down left
112 button up left
160 mouse move 640 560
161 button down left
162 button up left
210 button down left
211 button up left
260 mouse move 490 340
261 button down left
262 button up left
IN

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
