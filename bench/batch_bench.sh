#!/bin/bash
# brasswing --batch over the corpus copied COPIES times (about 2,000 files
# for the 101 of ../shared/corpus/x3d and 20 copies), one file at a time and
# as many at a time as there are cores: files per second of each and the
# speed-up, against the goal of 0.8 x the cores (up to 8 cores).
#   bench/batch_bench.sh BRASSWING CORPUS_FOLDER [COPIES]
set -u

if [ $# -lt 2 ] || [ ! -x "$1" ] || [ ! -d "$2" ]; then
    echo "usage: $0 BRASSWING CORPUS_FOLDER [COPIES]" >&2
    exit 2
fi
brasswing=$(readlink -f -- "$1")
corpus=$2
copies=${3:-20}
cores=$(nproc)
work=$(mktemp -d)
runtime=$work/run
mkdir -m 700 "$runtime" "$work/hive"
# stop_servers: the compile server this run started ends with it.
. "$(dirname -- "${BASH_SOURCE[0]}")/../tests/compiler/test_lib.sh"
trap 'stop_servers "$runtime/mxmlc"; rm -rf -- "$work"' EXIT

# Without a display, the converter's default compiler, a compile server of
# this run's own (scenes the native path leaves go to it).
batch() { # FOLDER JOBS [VAR=VALUE...]
    local folder=$1 jobs=$2
    shift 2
    env -u DISPLAY -u WAYLAND_DISPLAY "PELORIN_HIVE=$work/hive" "XDG_RUNTIME_DIR=$runtime" "$@" \
        "$brasswing" --batch "$folder" --recurse --jobs "$jobs" >"$folder.out" 2>"$folder.err"
}
now_us() { local t=$EPOCHREALTIME; echo "${t/./}"; }

for run in serial parallel; do
    mkdir "$work/$run"
    for copy in $(seq "$copies"); do cp -r -- "$corpus" "$work/$run/$copy"; done
done
files=$(find "$work/serial" -type f -iname '*x3d' | wc -l)

# One file through the compiler first, so the compile server is up before
# anything is timed.
mkdir "$work/warm-up"
cp -- "$(find "$corpus" -type f -iname '*x3d' -print -quit)" "$work/warm-up/"
batch "$work/warm-up" 1 MXMLC_NATIVE=0

declare -A micros
for run in serial parallel; do
    jobs=$([ $run = serial ] && echo 1 || echo "$cores")
    start=$(now_us)
    batch "$work/$run" "$jobs"
    micros[$run]=$(($(now_us) - start))
    echo "--jobs $jobs: $(tail -n 1 "$work/$run.out") in $((micros[$run] / 1000)) ms"
done
if ! diff -r -q "$work/serial" "$work/parallel" >/dev/null; then
    echo "the two runs left different files" >&2
    exit 1
fi

echo "files: $files (the corpus $copies times)"
awk -v files="$files" -v serial="${micros[serial]}" -v parallel="${micros[parallel]}" -v cores="$cores" 'BEGIN {
    goal = 0.8 * (cores < 8 ? cores : 8)
    speedup = serial / parallel
    verdict = speedup >= goal ? "met" : "not met"
    printf("--jobs 1:  %.1f files/s\n", files / (serial / 1e6))
    printf("--jobs %d: %.1f files/s\n", cores, files / (parallel / 1e6))
    printf("speed-up: %.2f x on %d cores (goal %.1f x: %s)\n", speedup, cores, goal, verdict)
}'
