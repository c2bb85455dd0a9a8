#!/usr/bin/env bash
# One entry point for players and developers:
#   ./run.sh game [options]   install what is missing, build, start Tolvara
#   ./run.sh tests            install what is missing, build, run the whole test suite
#   ./run.sh bench [filter]   install what is missing, build, run the benchmarks
#   ./run.sh build            install what is missing and build only
set -euo pipefail
cd "$(dirname "$0")"

build_dir=${TOLVARA_BUILD_DIR:-build}
jobs=$(nproc 2>/dev/null || echo 2)

build() {
    scripts/setup.sh
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$build_dir" -j "$jobs"
}

xvfb() {
    xvfb-run -a -s "-screen 0 1280x720x24" "$@"
}

command=${1:-game}
shift || true
case "$command" in
    game)
        build
        exec "$build_dir/tolvara" "$@"
        ;;
    tests)
        build
        xvfb ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" "$@"
        ;;
    bench)
        build
        for b in "$build_dir"/bench/bench_*; do
            [ -x "$b" ] || continue
            echo "== $(basename "$b")"
            xvfb "$b" "$@"
        done
        ;;
    build)
        build
        ;;
    *)
        echo "usage: ./run.sh game|tests|bench|build [arguments]" >&2
        exit 2
        ;;
esac
