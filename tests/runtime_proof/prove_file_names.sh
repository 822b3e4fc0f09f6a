#!/bin/bash
# Scenes under file names authors use, none of them a class name as it
# stands (not an identifier, or a name the runtime or the compiler's library
# defines), converted with `brasswing NAME` and proved by prove_converted.sh:
# each must convert with exit status 0, and the runtime must load its class
# and hold the literal as its `scene`.
#   prove_file_names.sh BRASSWING PROVE_SWF SCENE
set -euo pipefail

if (($# != 3)); then
    echo "usage: $0 BRASSWING PROVE_SWF SCENE" >&2
    exit 2
fi
brasswing=$1 prove=$2 scene=$3
here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)

plain_names=(
    'Sky Ground Mountains.x3d' my-scene.x3d 3dbox.x3d class.x3d +plus.x3d 'a,b.x3d' "it's.x3d" '$dollar.x3d' 'back\slash.x3d'
    Object.x3d Math.x3d trace.x3d NaN.x3d Image.x3d Audio.x3d console.x3d
    Grüße.x3d 箱.x3d '日本語 シーン.x3d' col·lecció.x3d Ωmega-2.x3d
)
packed_names=(packed.x3dz zipped.x3d.gz LOUD.X3DZ 'my scene.X3D.GZ')

work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
inputs=()
for name in "${plain_names[@]}"; do
    cp -- "$scene" "$work/$name"
    inputs+=("$work/$name")
done
for name in "${packed_names[@]}"; do
    gzip -c -- "$scene" >"$work/$name"
    inputs+=("$work/$name")
done
"$here/prove_converted.sh" "$brasswing" "$prove" "${inputs[@]}"
