#!/bin/bash
# Generates a scene of MEGABYTES with the benchmarks' generator and proves its
# conversion like prove_converted.sh does. Its meshes have 20,000 vertices: the
# runtime's stack holds 200,000 values, so no SWF of a longer array literal
# runs there, whichever compiler wrote it.
#   prove_generated.sh GENERATE_SCENE MEGABYTES BRASSWING PROVE_SWF
set -euo pipefail

if (($# != 4)); then
    echo "usage: $0 GENERATE_SCENE MEGABYTES BRASSWING PROVE_SWF" >&2
    exit 2
fi
here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
scene=$work/generated$2.x3d
"$1" "$scene" "$2" 20000
echo "$(stat -c %s -- "$scene") bytes of generated scene"
"$here/prove_converted.sh" "$3" "$4" "$scene"
