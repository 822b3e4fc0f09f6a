#!/bin/bash
# pelorinpr --check of 20 small scenes in one run (one player, the scenes one
# after another) against its goal of 10 s, and a run of one scene, the
# program's start and end, as the reference measured in the same run.
#   check_bench.sh PELORINPR REGCOMPONENT PLAYER_LIBRARY SCENE_FOLDER
set -eu
pelorinpr=$1 regcomponent=$2 library=$3 folder=$4
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
mkdir -m 700 "$work/run"
export PELORIN_HIVE=$work/hive XDG_RUNTIME_DIR=$work/run XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config \
       XDG_CACHE_HOME=$work/cache
"$regcomponent" "$library" >/dev/null
mapfile -t scenes < <(find "$folder" -name '*.x3d' -size -20k | sort | head -n 20)
[ "${#scenes[@]}" -eq 20 ] || { echo "check_bench: fewer than 20 small scenes in $folder" >&2; exit 1; }

seconds() { # COMMAND...: the wall time of one run, in seconds
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    awk -v s="$start" -v e="$end" 'BEGIN { print e - s }'
}

one=$(seconds xvfb-run -a "$pelorinpr" --check "${scenes[0]}")
all=$(seconds xvfb-run -a "$pelorinpr" --check "${scenes[@]}")
awk -v one="$one" -v all="$all" 'BEGIN {
    printf "one scene:  %6.2f s (start and end of the program)\n", one
    printf "20 scenes:  %6.2f s, %.2f s a scene past the first; goal 10 s, ratio %.2f\n", all, (all - one) / 19, all / 10
}'
