#!/bin/bash
# Converts X3D scenes with the real converter and proves every SWF in one run
# of prove-swf (one browser for all).
#
#   prove_converted.sh BRASSWING PROVE_SWF [--expect OUTPUT STATUS] INPUT...
#
# An INPUT is an .x3d file, or a folder standing for every .x3d below it whose
# name can be a class name (the class is named after the file; other names
# cannot compile). Each scene is converted in a temporary folder of its own,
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
shift 2
expected_output='' expected_status=0
if [ "$1" = --expect ]; then
    expected_output=$2 expected_status=$3
    shift 3
fi

scenes=()
skipped=0
for input in "$@"; do
    if [ -f "$input" ]; then
        scenes+=("$input")
    elif [ -d "$input" ]; then
        while IFS= read -r -d '' scene; do
            name=$(basename -- "$scene" .x3d)
            if [[ $name =~ ^[A-Za-z_$][A-Za-z0-9_$]*$ ]]; then
                scenes+=("$scene")
            else
                skipped=$((skipped + 1))
            fi
        done < <(find "$input" -type f -name '*.x3d' -print0 | LC_ALL=C sort -z)
    else
        echo "no scenes at $input: skipped"
        exit 77
    fi
done
((skipped == 0)) || echo "$skipped scenes not converted: their names cannot be class names"

work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
# An empty settings hive: the converter uses the compiler set-up installed.
export PELORIN_HIVE=$work/hive
unset DISPLAY WAYLAND_DISPLAY

convert() { # N SCENE
    mkdir -- "$work/$1"
    cp -- "$2" "$work/$1/"
    (cd -- "$work/$1" && "$brasswing" "$(basename -- "$2")" >convert.log 2>&1) ||
        echo "$2" >"$work/$1/failed"
}
for i in "${!scenes[@]}"; do
    while (($(jobs -rp | wc -l) >= CONVERSIONS_AT_ONCE)); do wait -n || true; done
    convert "$((i + 1))" "${scenes[i]}" &
done
wait

swfs=()
failed=0
for i in "${!scenes[@]}"; do
    n=$((i + 1))
    if [ -f "$work/$n/failed" ]; then
        failed=$((failed + 1))
        echo "conversion failed: ${scenes[i]}"
        cat -- "$work/$n/convert.log"
    else
        swfs+=("$n/$(basename -- "${scenes[i]}" .x3d).swf")
    fi
done
echo "${#swfs[@]} of ${#scenes[@]} scenes converted"
((failed == 0)) || exit 1

status=0
(cd -- "$work" && "$prove" "${swfs[@]}") >"$work/proof.out" || status=$?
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
