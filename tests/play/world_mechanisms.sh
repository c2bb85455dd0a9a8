#!/usr/bin/env bash
# The mechanisms of a small level played through: the water sinks in Clear; a vine bridge
# that a weather key woke grows in Rain to its target and retracts in Clear; the spikes
# shoot out and back; the player reaches the checkpoint, raises the gate by standing on
# the plate, lights the totem and takes the exit, which asks for the next level (not
# there in this tree, so the level stays) with the player in the cutscene state.
set -euo pipefail
tolvara=$1
out=$(mktemp)
trap 'rm -f "$out"' EXIT

"$tolvara" --headless --frames 1100 --fixed-dt 0.0166666667 --level tests/world/levels/Mechanisms.xml \
    --input tests/world/input/mechanisms.txt --verbose >"$out" 2>&1 || {
    echo "tolvara exited with status $?"
    cat "$out"
    exit 1
}
# Each line must appear, in this order (other lines may come between).
want=(
    'WaterBehaviour::Update::Pond down at -268'
    'VineBridgeBehaviour::Move::VineBridge grows'
    'MovingSpikes::Update::Spikes out at y -80.000000'
    'VineBridgeBehaviour::Move::VineBridge stops at x -379 y -32'
    'VineBridgeBehaviour::Move::VineBridge retracts'
    'MovingSpikes::Update::Spikes in at y 0.000000'
    'WaterBehaviour::Update::Pond down at -268'
    'CheckpointBehaviour::Update::Checkpoint reached: Player respawns at x -100 y -168'
    'VineBridgeBehaviour::Move::VineBridge stops at x -700 y -32'
    'PressurePlateBehaviour::Press::Plate raises its gate'
    'TotemBehaviour::Update::Totem lights up'
    'loadlevel2script::Update::Player takes the exit to Gold_Level2.xml'
)
line=0
for expected in "${want[@]}"; do
    found=$(tail -n +$((line + 1)) "$out" | grep -nxF -m1 "$expected" | cut -d: -f1 || true)
    if [ -z "$found" ]; then
        echo "missing (in order): $expected"
        grep -E 'Behaviour::|Script::|MovingSpikes::' "$out" || true
        exit 1
    fi
    line=$((line + found))
done
grep -q "Gold_Level2.xml' could not be loaded" "$out" || { echo "no level change asked for"; exit 1; }
if grep -q '::Update::Checkpoint reached' <(tail -n +$((line + 1)) "$out"); then
    echo "the checkpoint was reached twice"
    exit 1
fi
