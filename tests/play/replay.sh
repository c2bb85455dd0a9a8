#!/usr/bin/env bash
# A play recorded through the real window (keys sent to it by xdotool, frames as long as the
# machine makes them) replays headless to the digests it wrote; a recording killed in the
# middle replays what it kept; a replay whose input was changed says the world differs.
set -euo pipefail
tolvara=$(realpath "$1")
if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
    echo "no xvfb-run or no xdotool: skipped"
    exit 77
fi
# A display of its own: the keys go to the focused window, and other tests open theirs. On a
# loaded machine a fresh virtual display is now and then lost to a race between parallel
# xvfb-runs; the run is tried again then, never for a failure of the game.
if [ -z "${TOLVARA_REPLAY_DISPLAY:-}" ]; then
    for attempt in 1 2 3; do
        status=0
        # Display numbers from one that depends on the process, so that parallel runs of
        # xvfb-run seldom start at the same free number.
        out=$(env TOLVARA_REPLAY_DISPLAY=1 xvfb-run -a -n $((200 + ($$ + attempt * 97) % 700)) \
            -s "-screen 0 1280x720x24" bash "$0" "$@" 2>&1) || status=$?
        echo "$out"
        [ "$status" -eq 0 ] && exit 0
        grep -qE "Can't open display|Window creation failed: GLEW" <<<"$out" || exit "$status"
        echo "the virtual display was lost (attempt $attempt); trying again"
    done
    exit 1
fi
# A windowed game loads the display's libraries (D-Bus, Mesa), whose own leaks a leak check
# would report; the windowed runs of the rest of the suite go unchecked for leaks too.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
# The player's own folders, so the default recording of a windowed play stays out of $HOME.
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config

fail() {
    echo "$1"
    shift
    for f in "$@"; do echo "--- $f"; tail -20 "$f"; done
    exit 1
}

# Waits for the game's window and gives it the focus; its id on standard output.
game_window() {
    local id=""
    for _ in $(seq 600); do
        id=$(xdotool search --name '^Tolvara' 2>/dev/null | head -1) && [ -n "$id" ] && break
        sleep 0.1
    done
    [ -n "$id" ] || return 1
    xdotool windowfocus --sync "$id" 2>/dev/null || true
    echo "$id"
}

# Waits (a minute at most, for a loaded machine) until the recording holds `count` digests.
wait_for_digests() {
    local file=$1 count=$2
    for _ in $(seq 600); do
        [ "$(grep -c ' digest ' "$file" 2>/dev/null || true)" -ge "$count" ] && return 0
        sleep 0.1
    done
    return 1
}

# 1. A windowed play of level 1, ended by closing the window.
"$tolvara" --level Assets/Data/Levels/Gold_Level1.xml --record "$work/play.replay" >"$work/record.log" 2>&1 &
game=$!
game_window >/dev/null || fail "the game's window did not appear" "$work/record.log"
sleep 2
xdotool keydown Right
sleep 1.3
xdotool key space
sleep 0.7
xdotool key 2
sleep 0.4
xdotool keyup Right
xdotool keydown Left
sleep 0.9
xdotool keyup Left
wait_for_digests "$work/play.replay" 1 || fail "the recording wrote no digest" "$work/play.replay"
kill -TERM "$game"
wait "$game" || fail "the recording run failed" "$work/record.log"

keys=$(grep -c ' key \(down\|up\) ' "$work/play.replay" || true)
digests=$(grep -c ' digest ' "$work/play.replay" || true)
[ "$keys" -ge 6 ] || fail "the recording holds $keys key events" "$work/play.replay"
[ "$digests" -ge 2 ] || fail "the recording holds $digests digests" "$work/play.replay"
# Frame times as the machine made them, not one fixed length.
distinct=$(awk '$2 == "time" { print $3 }' "$work/play.replay" | sort -u | wc -l)
[ "$distinct" -ge 10 ] || fail "only $distinct different frame times" "$work/play.replay"

"$tolvara" --headless --replay "$work/play.replay" >"$work/replay.log" 2>&1 ||
    fail "the headless replay did not come out as recorded" "$work/replay.log"
grep -q "digests checked, all as recorded" "$work/replay.log" || fail "no replay verdict" "$work/replay.log"

# 2. The same play with its first Right press moved twelve frames later: the world differs
# (status 3). One frame is not enough: a frame shorter than a physics step can put the press in
# the same step, and the world comes out the same.
first=$(awk '$2 == "key" && $3 == "down" && $4 == "39" { print NR; exit }' "$work/play.replay")
awk -v line="$first" 'NR == line { $1 = $1 + 12 } { print }' "$work/play.replay" >"$work/changed.replay"
status=0
"$tolvara" --headless --replay "$work/changed.replay" >"$work/changed.log" 2>&1 || status=$?
[ "$status" -eq 3 ] || fail "a changed replay ended with status $status, not 3" "$work/changed.log"
grep -q "differs from the recording" "$work/changed.log" || fail "no word of the difference" "$work/changed.log"

# 3. A recording killed in the middle of the play keeps what came before, and replays it.
"$tolvara" --level Assets/Data/Levels/Gold_Level1.xml --record "$work/killed.replay" >"$work/killed.log" 2>&1 &
game=$!
game_window >/dev/null || fail "the game's window did not appear" "$work/killed.log"
xdotool keydown Right
sleep 1
wait_for_digests "$work/killed.replay" 1 || fail "the recording wrote no digest" "$work/killed.replay"
kill -KILL "$game"
wait "$game" 2>/dev/null || true
xdotool keyup Right
grep -q ' digest ' "$work/killed.replay" || fail "the killed recording kept no digest" "$work/killed.replay"
"$tolvara" --headless --replay "$work/killed.replay" >"$work/killed-replay.log" 2>&1 ||
    fail "the killed recording did not replay as recorded" "$work/killed-replay.log"

# 4. A windowed play records into the player's folder by itself.
"$tolvara" --level Assets/Data/Levels/Gold_Level1.xml >"$work/default.log" 2>&1 &
game=$!
game_window >/dev/null || fail "the game's window did not appear" "$work/default.log"
sleep 1
kill -TERM "$game"
wait "$game" || fail "the default run failed" "$work/default.log"
ls "$XDG_DATA_HOME"/tolvara/replays/play-*.replay >/dev/null 2>&1 || fail "no play in the replay folder" "$work/default.log"
echo "replays: $keys keys, $digests digests, $distinct frame lengths; all replayed as recorded"
