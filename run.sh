#!/usr/bin/env bash
# One entry point for players and developers:
#   ./run.sh game [options]   install what is missing, build, start Tolvara
#   ./run.sh tests            install what is missing, build, run the whole test suite
#   ./run.sh sanitize         the whole test suite built with AddressSanitizer and
#                             UndefinedBehaviorSanitizer (in build-asan/)
#   ./run.sh fuzz [S] [name]  build the fuzz targets with clang (in build-fuzz/) and run
#                             each (or the named ones) for S seconds (default 30) or one
#                             million executions, whichever comes first
#   ./run.sh bench [NAME [args]]  install what is missing, build, run every benchmark
#                             or only bench_NAME (with its arguments)
#   ./run.sh build            install what is missing and build only
#   ./run.sh package          install what is missing, build a release in build-package/
#                             and make the Debian package tolvara_<version>_<arch>.deb here
# The package and CMake checks run again only when a build input changed since the last
# successful build (the stamp in the build folder), so a second launch starts at once.
set -euo pipefail
cd "$(dirname "$0")"

build_dir=${TOLVARA_BUILD_DIR:-build}
jobs=$(nproc 2>/dev/null || echo 2)

# Prints the first build input newer than the stamp: sources, build files, scripts (the game's
# data is read at run time and is not one).
changed_since() {
    find . \( -path ./.git -o -path ./Assets -o -path ./docs -o -path "./build*" -o -path "./$build_dir" \) -prune \
        -o -newer "$1" -print -quit 2>/dev/null
}

build() {
    local stamp=$build_dir/.built
    if [ -f "$stamp" ] && [ -x "$build_dir/tolvara" ] && [ -z "$(changed_since "$stamp")" ]; then
        return
    fi
    # Made before the checks, so an edit during the build is seen by the next launch.
    mkdir -p "$build_dir"
    touch "$stamp.new"
    scripts/setup.sh
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$build_dir" -j "$jobs"
    mv "$stamp.new" "$stamp"
}

xvfb() {
    xvfb-run -a -s "-screen 0 1280x720x24" "$@"
}

# Sanitizer reports: undefined behaviour stops the program; third-party leaks listed in
# scripts/lsan.supp are not reported.
sanitizer_environment() {
    # The long seeded plays run a few times slower under the sanitizers; fewer rounds of
    # them still go through every level and frame time.
    export TOLVARA_RESPAWN_PLAY_ROUNDS=${TOLVARA_RESPAWN_PLAY_ROUNDS:-40}
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
    export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
}

sanitize() {
    scripts/setup.sh
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVARA_SANITIZE=ON >/dev/null
    cmake --build build-asan -j "$jobs"
    sanitizer_environment
    # First without a display, leaks checked: the tests that need a window skip themselves.
    local log=build-asan/headless-tests.log
    env -u DISPLAY ctest --test-dir build-asan --output-on-failure -j "$jobs" "$@" | tee "$log"
    # Then those on a virtual display, leaks not checked: Mesa unloads its driver before
    # the leak check runs, which leaves its own leaks without a name to suppress them by.
    local skipped
    skipped=$(awk '/tests did not run:/ { listed = 1; next } listed && $2 == "-" { print $1 }' "$log" | paste -sd, -)
    if [ -n "$skipped" ]; then
        ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0 \
            xvfb ctest --test-dir build-asan --output-on-failure -j "$jobs" -I "0,0,0,$skipped"
    fi
}

# Extra seed folders of a fuzz target: the game's own files of that kind.
asset_seeds() {
    case "$1" in
        engine_config | window_config | tags | resource_config) echo Assets/Configurations ;;
        archetype) echo Assets/Data/Archetypes ;;
        animation) echo Assets/Animations ;;
    esac
}

fuzz_one() {
    local name=$1 seconds=$2 core=${3:-}
    # Absolute paths: each input runs in a temporary folder of its own.
    local work=$PWD/build-fuzz/corpus/$name log=$PWD/build-fuzz/logs/$name.log
    local seeds=("$PWD/fuzz/corpus/$name")
    local extra
    extra=$(asset_seeds "$name")
    [ -n "$extra" ] && [ -d "$extra" ] && seeds+=("$PWD/$extra")
    local dictionary=()
    case "$name" in
        engine_config | window_config | tags | resource_config | level | archetype | animation)
            dictionary=(-dict="$PWD/fuzz/xml.dict") ;;
    esac
    # The level's inputs play frames of physics whose hit counts tell no new behaviour apart:
    # without the counters it runs about a third faster and reaches the same edges.
    local counters=()
    [ "$name" = level ] && counters=(-use_counters=0)
    mkdir -p "$work" build-fuzz/artifacts build-fuzz/logs
    # New inputs go to the first folder, the working corpus; the committed seeds stay as they are.
    local pin=()
    [ -n "$core" ] && pin=(taskset -c "$core")
    if "${pin[@]}" build-fuzz/fuzz/fuzz_"$name" "${dictionary[@]}" "${counters[@]}" -max_total_time="$seconds" -runs=1000000 -timeout=10 \
        -rss_limit_mb=2048 -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$PWD/build-fuzz/artifacts/$name-" \
        "$work" "${seeds[@]}" >"$log" 2>&1; then
        echo "fuzz_$name: $(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}') executions" \
            "in $(grep -E '^Done [0-9]+ runs in' "$log" | awk '{print $5}') s" \
            "($(grep -E '^stat::average_exec_per_sec' "$log" | awk '{print $2}') a second${core:+ on core $core})," \
            "$(grep -E '^#[0-9]+.*DONE' "$log" | grep -oE 'cov: [0-9]+' | head -1), no finding"
    else
        echo "fuzz_$name: FAILED, see $log"
        grep -E 'ERROR|SUMMARY|Test unit written' "$log" | head -5
        return 1
    fi
}

fuzz() {
    local seconds=30
    if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then
        seconds=$1
        shift
    fi
    scripts/setup.sh
    cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVARA_FUZZ=ON \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
    cmake --build build-fuzz --target fuzz -j "$jobs"
    local names=("$@")
    if [ ${#names[@]} -eq 0 ]; then
        for target in build-fuzz/fuzz/fuzz_*; do
            names+=("${target##*/fuzz_}")
        done
    fi
    sanitizer_environment
    # One core a target: one worker thread a queue, not one a core.
    export TOLVARA_WORKER_THREADS=1
    # Each input runs in a temporary Assets tree; in memory, saving (which syncs to disk) costs nothing.
    [ -d /dev/shm ] && export TMPDIR=/dev/shm
    # As many targets at once as there are cores, or TOLVARA_FUZZ_JOBS on a shared machine: a
    # pool, each target starting as soon as one before it ends. TOLVARA_FUZZ_CORES (a taskset
    # list such as "2-9" or "2,4,6") pins each running target to a core of its own from it.
    local parallel=${TOLVARA_FUZZ_JOBS:-$jobs}
    local free_cores=() core
    if [ -n "${TOLVARA_FUZZ_CORES:-}" ]; then
        local part
        for part in ${TOLVARA_FUZZ_CORES//,/ }; do
            if [[ $part =~ ^([0-9]+)-([0-9]+)$ ]]; then
                free_cores+=($(seq "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"))
            else
                free_cores+=("$part")
            fi
        done
        [ "${#free_cores[@]}" -lt "$parallel" ] && parallel=${#free_cores[@]}
    fi
    local failed=0 running=0 finished
    local -A core_of=()
    finish_one() {
        finished=
        wait -n -p finished || failed=$((failed + 1))
        running=$((running - 1))
        if [ -n "${core_of[$finished]:-}" ]; then
            free_cores+=("${core_of[$finished]}")
            unset "core_of[$finished]"
        fi
    }
    for name in "${names[@]}"; do
        [ "$running" -ge "$parallel" ] && finish_one
        core=
        if [ "${#free_cores[@]}" -gt 0 ]; then
            core=${free_cores[0]}
            free_cores=("${free_cores[@]:1}")
        fi
        fuzz_one "$name" "$seconds" "$core" &
        [ -n "$core" ] && core_of[$!]=$core
        running=$((running + 1))
    done
    while [ "$running" -gt 0 ]; do
        finish_one
    done
    echo "fuzz: $((${#names[@]} - failed)) passed, $failed failed"
    [ "$failed" -eq 0 ]
}

# A release build of the game and its icons only (no tests, tools or benchmarks to wait
# for), installed into a package by CPack.
package() {
    scripts/setup.sh
    cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
    cmake --build build-package --target tolvara icons -j "$jobs"
    rm -f build-package/tolvara_*.deb
    (cd build-package && cpack -G DEB)
    cp build-package/tolvara_*.deb .
    ls tolvara_*.deb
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
    sanitize)
        sanitize "$@"
        ;;
    fuzz)
        fuzz "$@"
        ;;
    bench)
        build
        if [ $# -gt 0 ]; then
            name=$1
            shift
            if [ ! -x "$build_dir/bench/bench_$name" ]; then
                echo "no benchmark named $name; there are:" $(cd "$build_dir/bench" && ls bench_* | sed 's/^bench_//') >&2
                exit 2
            fi
            echo "== bench_$name"
            xvfb "$build_dir/bench/bench_$name" "$@"
            exit
        fi
        for b in "$build_dir"/bench/bench_*; do
            [ -x "$b" ] || continue
            echo "== $(basename "$b")"
            xvfb "$b"
        done
        ;;
    build)
        build
        ;;
    package)
        package
        ;;
    *)
        echo "usage: ./run.sh game|tests|sanitize|fuzz|bench|build|package [arguments]" >&2
        exit 2
        ;;
esac
