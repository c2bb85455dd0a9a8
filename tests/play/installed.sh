#!/usr/bin/env bash
# The game as installed by `cmake --install`: every file in its place; started from a folder
# without Assets/ it finds the installed data (or the one TOLVARA_DATA or --data names, and
# says where it looked when there is none). The shipped data is made read-only: the editor
# saves a shipped level as the player's copy in ~/.local/share/tolvara, the data stays as it
# was, and the copy is played from My Levels in the main menu, driven by the keyboard.
set -euo pipefail
tolvara=$(realpath "$1")
build=$(dirname "$tolvara")
dir=$(mktemp -d)
trap 'chmod -R u+w "$dir"; rm -rf "$dir"' EXIT
prefix="$dir/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
fail() {
    echo "$1"
    [ -n "${2:-}" ] && cat "$2"
    exit 1
}

for file in bin/tolvara share/tolvara/Assets/Configurations/EngineConfig.xml \
    "share/tolvara/Assets/Data/Levels/Main Menu.xml" share/applications/com.brassmoor.Tolvara.desktop \
    share/metainfo/com.brassmoor.Tolvara.metainfo.xml; do
    [ -f "$prefix/$file" ] || fail "not installed: $file"
done
for size in 16 24 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/tolvara.png"
    [ -f "$icon" ] || fail "no icon of $size pixels"
    file "$icon" | grep -q "$size x $size" || fail "the $size-pixel icon is $(file -b "$icon")"
done
grep -q '^Exec=tolvara$' "$prefix/share/applications/com.brassmoor.Tolvara.desktop" || fail "desktop entry"
grep -q '<release version="[0-9]' "$prefix/share/metainfo/com.brassmoor.Tolvara.metainfo.xml" || fail "metainfo"

data="$prefix/share/tolvara"
chmod -R a-w "$data"
before=$(cd "$data" && find . -type f -print0 | sort -z | xargs -0 sha1sum | sha1sum)

# The player's files go where a desktop puts them: nothing of the test's environment.
unset XDG_DATA_HOME XDG_CONFIG_HOME TOLVARA_DATA
export HOME="$dir/home"
mkdir -p "$HOME" "$dir/elsewhere"
cd "$dir/elsewhere"
game="$prefix/bin/tolvara"

"$game" --version | grep -qx 'tolvara [0-9.]*' || fail "--version: $("$game" --version)"
"$game" --headless --frames 30 --fixed-dt 0.1 --verbose >start.out 2>&1 || fail "the installed game did not start" start.out
grep -qxF "Engine::Initialize::Data in $data/" start.out || fail "not the installed data" start.out

# A copy of the executable away from the data finds none, and says where it looked.
mkdir -p lonely/bin
cp "$game" lonely/bin/
status=0
lonely/bin/tolvara --headless --frames 5 >lonely.out 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "without data: status $status" lonely.out
for place in "$dir/elsewhere" "$dir/elsewhere/lonely/share/tolvara" "--data DIR"; do
    grep -qF -- "$place" lonely.out || fail "the message does not name $place" lonely.out
done
TOLVARA_DATA="$data" lonely/bin/tolvara --headless --frames 5 >env.out 2>&1 || fail "TOLVARA_DATA" env.out
lonely/bin/tolvara --data "$data" --headless --frames 5 >named.out 2>&1 || fail "--data" named.out

# Ctrl+S in the editor on a shipped level.
printf '1 activate\n10 key down CTRL\n11 key down S\n12 key up S\n13 key up CTRL\n' >save.in
"$game" --headless --editor --level "$data/Assets/Data/Levels/Gold_Level1.xml" --fixed-dt 0.1 --frames 30 \
    --input save.in --verbose >save.out 2>&1 || fail "the editor run failed" save.out
grep -q 'LevelEditor::Status::Saved as your own copy' save.out || fail "not saved as the player's copy" save.out
copy="$HOME/.local/share/tolvara/Data/Levels/Gold_Level1.xml"
[ -f "$copy" ] || fail "no copy in the player's folder" save.out
after=$(cd "$data" && find . -type f -print0 | sort -z | xargs -0 sha1sum | sha1sum)
[ "$before" = "$after" ] || fail "the shipped data changed"

# My Levels (the fourth main button) with nine more levels of the player's before it, so the
# list scrolls: ten times Down reaches the copy, the last; then the pause menu in it.
for n in 1 2 3 4 5 6 7 8 9; do
    printf '<?xml version="1.0"?>\n<scene />\n' >"$(dirname "$copy")/A0$n.xml"
done
{
    echo "1 activate"
    for frame in 10 20 30 40; do printf '%d key down DOWN\n%d key up DOWN\n' "$frame" $((frame + 1)); done
    printf '50 key down RETURN\n51 key up RETURN\n'
    for frame in 110 120 130 140 150 160 170 180 190 200; do
        printf '%d key down DOWN\n%d key up DOWN\n' "$frame" $((frame + 1))
    done
    printf '210 key down RETURN\n211 key up RETURN\n700 key down ESCAPE\n701 key up ESCAPE\n'
} >play.in
"$game" --headless --fixed-dt 0.01 --frames 800 --input play.in --verbose \
    --level "$data/Assets/Data/Levels/Main Menu.xml" >play.out 2>&1 || fail "the My Levels run failed" play.out
for line in 'MainMenuScript::Update::My Levels, 10 of the player'"'"'s' \
    'MainMenuScript::Update::Leaving for the player'"'"'s level Gold_Level1.xml' 'PauseMenuScript::Update::Paused'; do
    grep -qF -- "$line" play.out || fail "My Levels: missing $line" play.out
done
