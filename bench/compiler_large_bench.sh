#!/bin/bash
# Converts generated scenes of 16 and 100 MB as the converter runs (the
# compiler front end's native path) and with the compiler replaced by `true`,
# which leaves the translation alone; prints the time and the peak memory (the
# largest resident size of any process of the run) of each and their ratio.
#   bench/compiler_large_bench.sh BRASSWING HIVECTL GENERATE_SCENE [MEGABYTES...]
set -u

if [ $# -lt 3 ] || [ ! -x "$1" ] || [ ! -x "$2" ] || [ ! -x "$3" ]; then
    echo "usage: $0 BRASSWING HIVECTL GENERATE_SCENE [MEGABYTES...]" >&2
    exit 2
fi
brasswing=$(readlink -f -- "$1")
hivectl=$2
generate=$3
shift 3
sizes=("$@")
[ $# -gt 0 ] || sizes=(16 100)
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT

# Two settings hives: the default compiler, and `true` in its place.
mkdir "$work/native-hive" "$work/true-hive"
PELORIN_HIVE=$work/true-hive "$hivectl" set 'HKLM\Software\Pelorin\drellstudio\swf' compPath "$(type -P true)"

run() { # HIVE SCENE -> "SECONDS KILOBYTES STATUS"
    local log=$work/time.log status
    env -u DISPLAY -u WAYLAND_DISPLAY "PELORIN_HIVE=$1" MXMLC_NATIVE_EXPLAIN=1 \
        /usr/bin/time -o "$log" -f '%e %M' "$brasswing" "$2" >"$2.out" 2>&1
    status=$?
    echo "$(tail -n1 "$log") $status"
}

printf '%-6s %-12s %9s %9s  %s\n' scene run seconds 'peak MB' result
for mb in "${sizes[@]}"; do
    mkdir "$work/$mb"
    scene=$work/$mb/scene$mb.x3d
    "$generate" "$scene" "$mb"
    read -r t_seconds t_kb _ < <(run "$work/true-hive" "$scene")
    rm -f -- "${scene%.x3d}.swf"
    read -r n_seconds n_kb n_status < <(run "$work/native-hive" "$scene")
    result="no SWF: $(tail -n3 "$scene.out" | tr '\n' ' ')"
    if [ "$n_status" = 0 ] && [ -s "${scene%.x3d}.swf" ]; then
        result="SWF of $(($(stat -c %s -- "${scene%.x3d}.swf") / 1024)) KB from $(($(stat -c %s -- "${scene%.x3d}.as") >> 20)) MB of source"
        grep -q '^mxmlc-native: ' "$scene.out" && result="$result, by the compiler: $(grep '^mxmlc-native: ' "$scene.out")"
    fi
    printf '%-6s %-12s %9s %9d\n' "${mb}MB" 'translation' "$t_seconds" $((t_kb / 1024))
    printf '%-6s %-12s %9s %9d  %s\n' "${mb}MB" 'conversion' "$n_seconds" $((n_kb / 1024)) "$result"
    awk -v n="$n_seconds" -v t="$t_seconds" -v nk="$n_kb" -v tk="$t_kb" \
        'BEGIN { printf "%-6s conversion/translation: time %.2f, peak memory %.2f\n", "", n / t, nk / tk }'
    rm -rf -- "${work:?}/$mb"
done
