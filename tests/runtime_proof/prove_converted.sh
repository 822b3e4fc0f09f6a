#!/bin/bash
# Converts X3D scenes with the real converter and proves every SWF in one run
# of prove-swf (one browser for all). Each scene is converted twice: as the
# converter runs, where the compiler front end's native path must take every
# source whose class has an ASCII name (others are the compiler's), and with
# the native path off (MXMLC_NATIVE=0), so by the compiler; the runtime must
# hold the same scene from both SWFs.
#
#   prove_converted.sh BRASSWING PROVE_SWF [--expect OUTPUT STATUS] INPUT...
#
# An INPUT is a scene file, or a folder standing for every .x3d below it. Each scene is converted in a temporary folder of its own,
# numbered in input order, so prove-swf names them N/NAME.swf. Without
# --expect, every scene must convert and prove the same; with it, prove-swf's
# output must equal the file OUTPUT and its exit status STATUS.
# Exit status 77 (skipped) when an INPUT folder does not exist.
set -euo pipefail

CONVERSIONS_AT_ONCE=2

if (($# < 3)); then
    echo "usage: $0 BRASSWING PROVE_SWF [--expect OUTPUT STATUS] INPUT..." >&2
    exit 2
fi
brasswing=$1 prove=$2
here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
shift 2
expected_output='' expected_status=0
if [ "$1" = --expect ]; then
    expected_output=$2 expected_status=$3
    shift 3
fi

scenes=()
for input in "$@"; do
    if [ -f "$input" ]; then
        scenes+=("$input")
    elif [ -d "$input" ]; then
        while IFS= read -r -d '' scene; do
            scenes+=("$scene")
        done < <(find "$input" -type f -name '*.x3d' -print0 | LC_ALL=C sort -z)
    else
        echo "no scenes at $input: skipped"
        exit 77
    fi
done

# The SWF the converter writes for a scene: the name's last 3 characters
# replaced, or a compressed scene's whole ending.
swf_name() { # SCENE
    local name
    name=$(basename -- "$1")
    shopt -s nocasematch
    if [[ $name =~ ^(.*)(\.x3dz|\.x3d\.gz)$ ]]; then
        name=${BASH_REMATCH[1]}.
    else
        name=${name:0:${#name}-3}
    fi
    shopt -u nocasematch
    printf '%sswf' "$name"
}
# Whether the native path takes the source: its class has an ASCII name.
ascii_class() { # SOURCE
    LC_ALL=C grep -qE '^public class [A-Za-z0-9_$]+ extends Sprite \{$' "$1"
}

work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
# An empty settings hive: the converter uses the compiler set-up installed.
export PELORIN_HIVE=$work/hive
unset DISPLAY WAYLAND_DISPLAY

convert() { # FOLDER SCENE [VAR=VALUE...]
    local folder=$1 scene=$2
    shift 2
    mkdir -p -- "$folder"
    cp -- "$scene" "$folder/"
    (cd -- "$folder" && env "$@" "$brasswing" "$(basename -- "$scene")" >convert.log 2>&1) ||
        echo "$scene" >"$folder/failed"
}
# The native path says why when it leaves a source to the compiler.
for i in "${!scenes[@]}"; do
    while (($(jobs -rp | wc -l) >= CONVERSIONS_AT_ONCE)); do wait -n || true; done
    convert "$work/$((i + 1))" "${scenes[i]}" MXMLC_NATIVE_EXPLAIN=1 &
done
for i in "${!scenes[@]}"; do
    while (($(jobs -rp | wc -l) >= CONVERSIONS_AT_ONCE)); do wait -n || true; done
    convert "$work/compiler/$((i + 1))" "${scenes[i]}" MXMLC_NATIVE=0 &
done
wait

swfs=()
first_writers=()
failed=0
for i in "${!scenes[@]}"; do
    n=$((i + 1))
    swf=$n/$(swf_name "${scenes[i]}")
    writer=compiler
    ascii_class "$work/${swf%.swf}.as" && writer=native
    for folder in "$n" "compiler/$n"; do
        if [ -f "$work/$folder/failed" ]; then
            failed=$((failed + 1))
            echo "conversion failed ($folder): ${scenes[i]}"
            cat -- "$work/$folder/convert.log"
        elif [ "$writer" = native ] && grep -q '^mxmlc-native: ' "$work/$folder/convert.log"; then
            failed=$((failed + 1))
            echo "not converted by the native path: ${scenes[i]}"
            cat -- "$work/$folder/convert.log"
        fi
    done
    swfs+=("$swf")
    first_writers+=("$swf $writer")
done
((failed == 0)) || exit 1
# And each SWF is the work of the one it should be.
writers=$(cd -- "$work" && python3 "$here/swf_writer.py" "${swfs[@]}" "${swfs[@]/#/compiler/}")
expected_writers=$(printf '%s\n' "${first_writers[@]}" && printf 'compiler/%s compiler\n' "${swfs[@]}")
if [ "$writers" != "$expected_writers" ]; then
    diff <(echo "$expected_writers") <(echo "$writers")
    echo "SWFs not written by the expected compiler"
    exit 1
fi
echo "${#swfs[@]} of ${#scenes[@]} scenes converted, by the native path where it takes them and by the compiler"

status=0
(cd -- "$work" && "$prove" --same-as compiler "${swfs[@]}") >"$work/proof.out" || status=$?
cat -- "$work/proof.out"
if [ -z "$expected_output" ]; then
    exit "$status"
fi
if ! diff -u -- "$expected_output" "$work/proof.out"; then
    echo "prove-swf's output differs from $expected_output"
    exit 1
fi
if ((status != expected_status)); then
    echo "prove-swf exited with $status, expected $expected_status"
    exit 1
fi
