#!/usr/bin/env bash
# Builds the Debian package of both programs from the build tree and prints
# the path of the .deb it wrote under BUILD/package/.
#   tools/make-deb.sh [BUILD]      BUILD defaults to build/
# Set-up runs first when the build tree or the toolchain it packages is
# missing; otherwise the tree is only brought up to date. Safe to run again.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
build="${1:-build}"

if [ ! -f "$build/CMakeCache.txt" ] || [ ! -x .toolchain/compiler/bin/mxmlc ] ||
    [ ! -d .toolchain/player/node_modules/x_ite/dist ]; then
    tools/setup.sh >&2
fi
for tool in dpkg-shlibdeps dpkg-deb; do
    command -v "$tool" >/dev/null || tools/setup/install-packages.sh >&2
done
cmake --build "$build" -j"$(nproc)" >&2

rm -f "$build"/package/*.deb
cpack --config "$build/CPackConfig.cmake" -B "$build/package" >&2
debs=("$build"/package/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "make-deb.sh: cpack wrote no single package under $build/package" >&2
    exit 1
fi
realpath "${debs[0]}"
