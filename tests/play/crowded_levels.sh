#!/usr/bin/env bash
# Levels that ask too much: 2 000 emitters of 100 000 particles each (twenty times the
# particle budget) and 1 000 dynamic boxes at one spot (half a million contacts a step).
# Both load, play to a normal quit in bounded memory and time, and say once what they cut.
set -euo pipefail
tolvara=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

awk 'BEGIN {
    printf "<scene>\n"
    for (i = 0; i < 2000; i++)
        printf "<entity_name name=\"Fountain%d\"><component comp_type=\"transform\"><enabled comp_enabled=\"true\"/>" \
               "<position x=\"%d\" y=\"0\" z=\"0\"/></component><component comp_type=\"particle system\" " \
               "max_particle=\"100000\" emitting=\"true\" animation_name=\"ParticleGlow\" rate=\"100000\" life=\"5\" " \
               "scale=\"4\" alpha=\"255\"><enabled comp_enabled=\"true\"/></component></entity_name>\n", i, i
    printf "</scene>\n"
}' >"$dir/Crowded.xml"
awk 'BEGIN {
    printf "<scene>\n"
    for (i = 0; i < 1000; i++)
        printf "<entity_name name=\"Box%d\"><component comp_type=\"AABB collider\"><collision_mask collider_type=\"0\"/>" \
               "<enabled comp_enabled=\"true\"/><minPos x=\"-8\" y=\"-8\" z=\"0\"/><maxPos x=\"8\" y=\"8\" z=\"0\"/>" \
               "</component><component comp_type=\"rigidbody\"><enabled comp_enabled=\"true\"/><ghost ghost=\"false\"/>" \
               "<states rigidbody_state=\"1\"/><additional mass=\"1\" restitution=\"0\" friction=\"1\"/></component>" \
               "<component comp_type=\"transform\"><enabled comp_enabled=\"true\"/><position x=\"0\" y=\"0\" z=\"0\"/>" \
               "</component></entity_name>\n", i
    printf "</scene>\n"
}' >"$dir/Pile.xml"

run() { # level, frames, memory limit in MB, time limit in s, expected line
    local level=$1 frames=$2 megabytes=$3 seconds=$4 line=$5
    local start=$SECONDS
    /usr/bin/time -f %M -o "$dir/rss" "$tolvara" --headless --frames "$frames" --fixed-dt 0.05 --verbose \
        --level "$dir/$level" >"$dir/out" 2>"$dir/err" || {
        echo "$level: tolvara exited with status $?"
        tail -n 20 "$dir/out" "$dir/err"
        exit 1
    }
    local took=$((SECONDS - start)) rss=$(($(tail -n 1 "$dir/rss") / 1024))
    echo "$level: $frames frames in $took s, at most $rss MB"
    [ "$(grep -cF "$line" "$dir/out")" -eq 1 ] || {
        echo "$level: not said exactly once: $line"
        grep -F "$line" "$dir/out" | head -3
        exit 1
    }
    [ "$rss" -le "$megabytes" ] || {
        echo "$level: $rss MB is more than $megabytes MB"
        exit 1
    }
    [ "$took" -le "$seconds" ] || {
        echo "$level: $took s is more than $seconds s"
        exit 1
    }
}

run Crowded.xml 40 1024 120 "ParticleSys::Budget::The emitters of level 'Crowded.xml' ask for more than 1000000 particles"
run Pile.xml 3 1024 120 "PhysicsSys::Step::More than 16384 contacts in level 'Pile.xml'"
