#!/bin/bash
# Converts generated scenes of 16 and 100 MB as the converter runs (the
# compiler front end's native path) and with the compiler replaced by `true`,
# which leaves the translation alone; prints the time and the peak memory (the
# largest resident size of any process of the run) of each, the best of
# three runs, and their ratio.
# First a small scene the same two ways, 21 times each, interleaved: the
# medians, their difference (what the compile step adds) and their ratio.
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

# Microseconds, without starting a process.
now_us() { local t=$EPOCHREALTIME; echo "${t/./}"; }
median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2) }'; }
mkdir "$work/small"
small=$work/small/small.x3d
cat >"$small" <<'SCENE'
<X3D profile='Interchange' version='3.3'><Scene>
<Viewpoint description='front' position='0 0 10'/>
<Transform DEF='Box1' translation='0 1 0' rotation='0 1 0 0.5'>
<Shape><Appearance><Material diffuseColor='1 0 0'/></Appearance><Box size='2 2 2'/></Shape>
</Transform>
<Shape><Text string='"a small" "scene"'/></Shape>
</Scene></X3D>
SCENE
for _ in $(seq 21); do
    for hive in true native; do
        start=$(now_us)
        env -u DISPLAY -u WAYLAND_DISPLAY "PELORIN_HIVE=$work/$hive-hive" "$brasswing" "$small" >/dev/null 2>&1 ||
            [ $hive = true ] || echo "the small scene failed to convert" >&2
        echo $(($(now_us) - start)) >>"$work/small/$hive.us"
    done
done
awk -v t="$(median <"$work/small/true.us")" -v n="$(median <"$work/small/native.us")" 'BEGIN {
    printf "small scene: translation %.1f ms, conversion %.1f ms: compile step %.1f ms (goal <= 10), conversion/translation %.2f\n",
        t / 1000, n / 1000, (n - t) / 1000, n / t }'

printf '%-6s %-12s %9s %9s  %s\n' scene run seconds 'peak MB' result
for mb in "${sizes[@]}"; do
    mkdir "$work/$mb"
    scene=$work/$mb/scene$mb.x3d
    "$generate" "$scene" "$mb"
    # The best of three runs each, interleaved: one run on a busy machine says little.
    t_seconds=1e9 n_seconds=1e9 t_kb=0 n_kb=0
    for _ in 1 2 3; do
        read -r seconds kb _ < <(run "$work/true-hive" "$scene")
        t_seconds=$(awk -v a="$t_seconds" -v b="$seconds" 'BEGIN { print (b < a ? b : a) }')
        ((kb > t_kb)) && t_kb=$kb
        rm -f -- "${scene%.x3d}.swf"
        read -r seconds kb n_status < <(run "$work/native-hive" "$scene")
        n_seconds=$(awk -v a="$n_seconds" -v b="$seconds" 'BEGIN { print (b < a ? b : a) }')
        ((kb > n_kb)) && n_kb=$kb
    done
    result="no SWF: $(tail -n3 "$scene.out" | tr '\n' ' ')"
    if [ "$n_status" = 0 ] && [ -s "${scene%.x3d}.swf" ]; then
        result="SWF of $(($(stat -c %s -- "${scene%.x3d}.swf") / 1024)) KB from $(($(stat -c %s -- "${scene%.x3d}.as") >> 20)) MB of source"
        grep -q '^mxmlc-native: ' "$scene.out" && result="$result, by the compiler: $(grep '^mxmlc-native: ' "$scene.out")"
    fi
    printf '%-6s %-12s %9s %9d\n' "${mb}MB" 'translation' "$t_seconds" $((t_kb / 1024))
    printf '%-6s %-12s %9s %9d  %s\n' "${mb}MB" 'conversion' "$n_seconds" $((n_kb / 1024)) "$result"
    awk -v n="$n_seconds" -v t="$t_seconds" -v nk="$n_kb" -v tk="$t_kb" \
        'BEGIN { printf "%-6s conversion/translation: time %.2f (goal <= 1.50), peak memory %.2f\n", "", n / t, nk / tk }'
    rm -rf -- "${work:?}/$mb"
done
