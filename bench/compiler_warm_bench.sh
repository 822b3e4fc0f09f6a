#!/bin/bash
# Converts the same 30 corpus scenes with the compiler started cold for every
# scene and with the warm compile server, and prints both times and their
# ratio; then one more small scene with the server already running.
#   bench/compiler_warm_bench.sh BRASSWING MXMLC CORPUS_FOLDER
set -u

if [ $# -ne 3 ] || [ ! -x "$1" ] || [ ! -x "$2" ] || [ ! -d "$3" ]; then
    echo "usage: $0 BRASSWING MXMLC CORPUS_FOLDER" >&2
    exit 2
fi
brasswing=$(readlink -f -- "$1")
mxmlc=$(readlink -f -- "$2")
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

# Single-file mode without a display; the converter's default compiler.
mkdir "$work/hive"
convert() { # SCENE [VAR=VALUE...]
    local scene=$1
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY "PELORIN_HIVE=$work/hive" "XDG_RUNTIME_DIR=$runtime" \
        MXMLC_SERVER_IDLE_SECONDS=60 "$@" "$brasswing" "$scene" >/dev/null 2>&1
}
now_ms() { date +%s%3N; }

# The smallest scenes that convert, in a fixed order. Picking them warm also
# proves the server works before anything is timed.
mkdir "$work/pick"
selected=()
while IFS= read -r -d '' path; do
    copy=$work/pick/scene${#selected[@]}.x3d
    cp -- "$path" "$copy"
    if convert "$copy" && [ -s "${copy%.x3d}.swf" ]; then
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

run_batch() { # MODE [VAR=VALUE...] -> milliseconds
    local mode=$1 i start
    shift
    mkdir "$work/$mode"
    for i in "${!selected[@]}"; do cp -- "${selected[i]}" "$work/$mode/scene$i.x3d"; done
    start=$(now_ms)
    for i in "${!selected[@]}"; do
        convert "$work/$mode/scene$i.x3d" "$@" || echo "  $mode: ${selected[i]} failed" >&2
    done
    echo $(($(now_ms) - start))
}

echo "$scene_count corpus scenes, smallest first, ${selected[0]##*/} .. ${selected[-1]##*/}"
cold_ms=$(run_batch cold MXMLC_WARM=0)
# The warm batch pays for starting the server.
warm_ms=$(run_batch warm)
mkdir "$work/single"
cp -- "${selected[0]}" "$work/single/single.x3d"
start=$(now_ms)
convert "$work/single/single.x3d"
single_ms=$(($(now_ms) - start))

for i in "${!selected[@]}"; do
    cmp -s "$work/cold/scene$i.swf" "$work/warm/scene$i.swf" ||
        echo "  different SWFs for ${selected[i]}" >&2
done
printf 'cold batch: %6d ms  (%d ms per scene)\n' "$cold_ms" $((cold_ms / scene_count))
printf 'warm batch: %6d ms  (%d ms per scene, server start included)\n' "$warm_ms" $((warm_ms / scene_count))
printf 'cold/warm:  %6s\n' "$(awk -v c="$cold_ms" -v w="$warm_ms" 'BEGIN { printf "%.2f", c / w }')"
printf 'one small scene, server running: %d ms\n' "$single_ms"
