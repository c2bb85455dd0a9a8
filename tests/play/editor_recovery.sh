#!/usr/bin/env bash
# The editor ended from outside (SIGTERM at a logout, SIGHUP when the terminal goes) with
# unsaved changes: it exits at once, without waiting on the unsaved-changes question,
# keeps the level in the recovery file in the player's data folder, and the next start
# says so. Without changes nothing is kept.
set -euo pipefail
tolvara=$1
source_dir=$(pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -r "$source_dir/Assets" "$dir/Assets"
cd "$dir"
export XDG_DATA_HOME="$dir/data"
recovery=$XDG_DATA_HOME/tolvara/editor-recovery.xml
level=Assets/Data/Levels/Showcase.xml

# Runs the editor until it has taken its input, then sends the signal; the run must end by
# itself, without waiting on the question. It takes a fifth of a second alone; 30 s leave room
# for a machine running many tests at once (twelve to a core took up to 18 s).
ended_by() { # signal, input text
    printf '%s' "$2" >in.txt
    "$tolvara" --headless --fixed-dt 0.05 --editor --level "$level" --input in.txt >run.out 2>&1 &
    local pid=$!
    sleep 3
    kill -"$1" "$pid"
    for _ in $(seq 300); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill -9 "$pid"
        echo "SIG$1: the editor did not end"
        cat run.out
        exit 1
    fi
    wait "$pid" || true
}

# A click on the first crate's place and a nudge, then the question of a new level, open.
edit='1 activate
3 mouse move 640 360
4 button down left
5 button up left
7 key down RIGHT
9 key up RIGHT
12 key down CTRL
13 key down N
14 key up N
15 key up CTRL
'
for signal in TERM HUP; do
    rm -f "$recovery"
    ended_by "$signal" "$edit"
    [ -f "$recovery" ] || { echo "SIG$signal: no recovery file"; cat run.out; exit 1; }
    grep -q "recovered_from=\"$level\"" "$recovery" || { echo "SIG$signal: the recovery file does not name the level"; exit 1; }
    cmp -s "$recovery" "$level" && { echo "SIG$signal: the recovery file holds the level unchanged"; exit 1; }
done

# The next start offers it.
"$tolvara" --headless --fixed-dt 0.05 --editor --level "$level" --frames 5 >next.out 2>&1
grep -q "unsaved changes of an earlier run were kept in $recovery" next.out || {
    echo "the next start does not say there is a recovered level"
    cat next.out
    exit 1
}

# No changes: nothing kept.
rm -f "$recovery"
ended_by TERM '1 activate
'
[ ! -e "$recovery" ] || { echo "a recovery file without changes"; exit 1; }
