#!/usr/bin/env bash
# A boar between two waypoints, the player and a freezing pond, through Rain, Clear, Snow
# and Clear again: the boar bounces the player in Rain and turns at each waypoint; in Snow
# it stands frozen, the pond turns to floor and the player pushes the boar to the left;
# back in Clear the pond thaws and the boar walks on the way it faced (left), so its next
# turn is at the left waypoint.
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
got=$(grep -E '^(WildBoarBehaviour|FrozenWaterBehaviour)::' "$out" | sed 's/ form at x -\?[0-9]*$/ form/' || true)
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
snow_x=$(grep -oP 'takes its Snow form at x \K-?[0-9]+' "$out" || true)
thaw_x=$(grep -oP 'takes its Clear form at x \K-?[0-9]+' "$out" | tail -1 || true)
if [ -z "$snow_x" ] || [ -z "$thaw_x" ]; then
    echo "the boar's positions are not reported"
    exit 1
fi
if [ $((snow_x - thaw_x)) -lt 100 ]; then
    echo "the frozen boar was not pushed left: from x $snow_x to x $thaw_x"
    exit 1
fi
