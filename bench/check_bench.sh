#!/bin/bash
# pelorinpr --check of 20 small scenes in one run (one player, the scenes one
# after another) against its goal of 10 s, and against a bare start and quit
# of the program measured in the same run: --check of an empty scene, which
# starts the program, its player and one page, loads nothing worth a word
# and ends. Each is run RUNS times (3 unless set), its median taken; both
# start a private virtual display of their own, as a run without DISPLAY does.
#   check_bench.sh PELORINPR REGCOMPONENT PLAYER_LIBRARY SCENE_FOLDER
set -eu
pelorinpr=$1 regcomponent=$2 library=$3 folder=$4
runs=${RUNS:-3}
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
mkdir -m 700 "$work/run"
export PELORIN_HIVE=$work/hive XDG_RUNTIME_DIR=$work/run XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config \
       XDG_CACHE_HOME=$work/cache
unset DISPLAY WAYLAND_DISPLAY
"$regcomponent" "$library" >/dev/null
mapfile -t scenes < <(find "$folder" -name '*.x3d' -size -20k | sort | head -n 20)
[ "${#scenes[@]}" -eq 20 ] || { echo "check_bench: fewer than 20 small scenes in $folder" >&2; exit 1; }
empty=$work/empty.x3d
printf '%s\n' "<X3D profile='Interchange' version='3.3'><Scene/></X3D>" >"$empty"

seconds() { # COMMAND...: the wall time of one run, in seconds
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    awk -v s="$start" -v e="$end" 'BEGIN { print e - s }'
}

median() { # COMMAND...: the median wall time of $runs runs
    local i
    for ((i = 0; i < runs; i++)); do seconds "$@"; done | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'
}

# The first run of all fills the caches on disk (shaders, fonts): not measured.
seconds "$pelorinpr" --check "$empty" >/dev/null
bare=$(median "$pelorinpr" --check "$empty")
all=$(median "$pelorinpr" --check "${scenes[@]}")
awk -v bare="$bare" -v all="$all" -v runs="$runs" 'BEGIN {
    printf "bare start and quit: %6.2f s (median of %d)\n", bare, runs
    printf "20 scenes:           %6.2f s, %.2f s a scene past the bare run; ratio to the bare run %.2f\n",
           all, (all - bare) / 20, all / bare
    printf "goal 10 s:           ratio %.2f (below 1 meets it)\n", all / 10
}'
