#!/usr/bin/env bash
# A boar between two waypoints, the player and a freezing pond, through Rain, Clear, Snow
# and Clear again: the boar bounces the player in Rain and turns at each waypoint; in Snow
# it stands frozen and the pond turns to floor; back in Clear the pond thaws and the boar
# walks on the way it faced, so its next turn is at the far waypoint.
set -euo pipefail
tolvara=$1
out=$(mktemp)
trap 'rm -f "$out"' EXIT

"$tolvara" --headless --frames 1600 --fixed-dt 0.0166666667 --level tests/world/levels/snowy/Gold_Level3.xml \
    --input tests/world/input/boar_weather.txt --verbose >"$out" 2>&1 || {
    echo "tolvara exited with status $?"
    cat "$out"
    exit 1
}
got=$(grep -E '^(WildBoarBehaviour|FrozenWaterBehaviour)::' "$out" || true)
want='WildBoarBehaviour::Form::Boar takes its Rain form
WildBoarBehaviour::Rain::Boar bounces the player
WildBoarBehaviour::Patrol::Boar turns right
WildBoarBehaviour::Form::Boar takes its Clear form
WildBoarBehaviour::Patrol::Boar turns left
WildBoarBehaviour::Form::Boar takes its Snow form
FrozenWaterBehaviour::Update::FrozenPond freezes into floor
WildBoarBehaviour::Form::Boar takes its Clear form
FrozenWaterBehaviour::Update::FrozenPond thaws
WildBoarBehaviour::Patrol::Boar turns right'
if [ "$got" != "$want" ]; then
    echo "expected:"
    echo "$want"
    echo "got:"
    echo "$got"
    exit 1
fi
