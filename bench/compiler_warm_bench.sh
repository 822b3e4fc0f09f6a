#!/bin/bash
# Converts the same 30 small corpus scenes three ways: with the compiler
# front end's native path (as the converter runs), with the warm compile
# server (MXMLC_NATIVE=0) and with the compiler started cold for every scene
# (MXMLC_NATIVE=0 MXMLC_WARM=0); and once more with the compiler replaced by
# `true`, which leaves the converter's own start and translation. Prints the
# median and the total of each and their ratios.
#   bench/compiler_warm_bench.sh BRASSWING HIVECTL CORPUS_FOLDER
set -u

if [ $# -ne 3 ] || [ ! -x "$1" ] || [ ! -x "$2" ] || [ ! -d "$3" ]; then
    echo "usage: $0 BRASSWING HIVECTL CORPUS_FOLDER" >&2
    exit 2
fi
brasswing=$(readlink -f -- "$1")
hivectl=$2
corpus=$3
scene_count=30
work=$(mktemp -d)
runtime=$work/run
mkdir -m 700 "$runtime"
stop_server() {
    local pid
    for pid in $(sed -n 's/.* listening on .*, pid \([0-9]*\)$/\1/p' "$runtime"/mxmlc/*.log 2>/dev/null); do
        kill "$pid" 2>/dev/null
    done
}
trap 'stop_server; rm -rf -- "$work"' EXIT

# Single-file mode without a display; the converter's default compiler. The
# native path says on standard error when it leaves a scene to the compiler.
mkdir "$work/hive"
mkdir "$work/true-hive"
PELORIN_HIVE=$work/true-hive "$hivectl" set 'HKLM\Software\Pelorin\drellstudio\swf' compPath "$(type -P true)"
convert() { # SCENE [VAR=VALUE...]
    local scene=$1
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY "PELORIN_HIVE=$work/hive" "XDG_RUNTIME_DIR=$runtime" \
        MXMLC_SERVER_IDLE_SECONDS=60 MXMLC_NATIVE_EXPLAIN=1 "$@" "$brasswing" "$scene" >/dev/null 2>"$scene.log"
}
# Microseconds, without starting a process.
now_us() { local t=$EPOCHREALTIME; echo "${t/./}"; }

# The smallest scenes that convert, in a fixed order. Picking them warm also
# proves the server works before anything is timed.
mkdir "$work/pick"
selected=()
while IFS= read -r -d '' path; do
    copy=$work/pick/scene${#selected[@]}.x3d
    cp -- "$path" "$copy"
    if convert "$copy" MXMLC_NATIVE=0 && [ -s "${copy%.x3d}.swf" ]; then
        selected+=("$path")
        [ ${#selected[@]} = $scene_count ] && break
    fi
done < <(find "$corpus" -type f -iname '*.x3d' -size -64k -printf '%s %p\0' | sort -z -n | cut -z -d' ' -f2-)
stop_server
if [ ${#selected[@]} -lt $scene_count ]; then
    echo "only ${#selected[@]} corpus scenes convert; $scene_count needed" >&2
    exit 1
fi
rm -rf "$runtime/mxmlc"

# Converts every scene in MODE's folder; leaves each scene's microseconds in MODE.times.
run_mode() { # MODE [VAR=VALUE...]
    local mode=$1 i start
    shift
    mkdir "$work/$mode"
    for i in "${!selected[@]}"; do cp -- "${selected[i]}" "$work/$mode/scene$i.x3d"; done
    for i in "${!selected[@]}"; do
        start=$(now_us)
        convert "$work/$mode/scene$i.x3d" "$@" || [ "$mode" = true ] || echo "  $mode: ${selected[i]} failed" >&2
        echo $(($(now_us) - start)) >>"$work/$mode.times"
    done
}
median_ms() { sort -n "$work/$1.times" | awk '{ a[NR] = $1 } END { printf "%.1f", (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2) / 1000 }'; }
total_ms() { awk '{ s += $1 } END { printf "%.0f", s / 1000 }' "$work/$1.times"; }

echo "$scene_count corpus scenes, smallest first, ${selected[0]##*/} .. ${selected[-1]##*/}"
run_mode native
# The warm runs pay for starting the server once.
run_mode warm MXMLC_NATIVE=0
run_mode cold MXMLC_NATIVE=0 MXMLC_WARM=0
run_mode true "PELORIN_HIVE=$work/true-hive"

refused=$(cat "$work"/native/*.log | grep -c '^mxmlc-native: ')
for i in "${!selected[@]}"; do
    cmp -s "$work/cold/scene$i.swf" "$work/warm/scene$i.swf" || echo "  different SWFs for ${selected[i]}" >&2
done
printf '%-7s  %8s  %9s\n' mode 'median ms' 'total ms'
for mode in native warm cold true; do
    printf '%-7s  %8s  %9s\n' "$mode" "$(median_ms $mode)" "$(total_ms $mode)"
done
echo "scenes the native path left to the compiler: $refused"
awk -v n="$(median_ms native)" -v w="$(median_ms warm)" -v c="$(median_ms cold)" -v t="$(median_ms true)" \
    'BEGIN { printf "median warm/native: %.1f   cold/native: %.1f   cold/warm: %.2f\n", w / n, c / n, c / w
             printf "median compile step (native - true): %.1f ms\n", n - t }'
