#!/usr/bin/env bash
# Configures, builds and runs the consumer against the tree:
#   check.sh CMAKE TREE BUILD_DIR GENERATOR
# The first run compiles the engine again; later runs only check it is up to date.
set -euo pipefail
cmake=$1 tree=$2 build=$3 generator=$4
"$cmake" -S "$tree/examples/consumer" -B "$build" -G "$generator" -DRAVELIN_TREE="$tree" >/dev/null
"$cmake" --build "$build"
"$build/consumer"
