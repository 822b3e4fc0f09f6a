#!/usr/bin/env bash
# Installs what is missing, builds everything, and converts the bundled
# example scenes to SWF files. Safe to run again.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

tools/setup/install-packages.sh
tools/compiler/install.sh "$root/.toolchain/compiler"
tools/player/install.sh "$root/.toolchain/player"
tools/runtime-proof/install.sh "$root/.toolchain/runtime-proof" "$root/.toolchain/compiler"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
# The previewer creates its player by ProgID: register the checkout's
# component for this user, in the settings hive $PELORIN_HIVE names when it
# is set (the test suite sets it to a hive of its own, so this user's
# registration stays). The build tree is laid out like an installed copy.
build/tools/regcomponent/regcomponent "$PWD/build/lib/pelorin-x3d-tools/player/libpelorin_player.so"

mkdir -p build/examples
cp examples/*.x3d* build/examples/
for scene in build/examples/box.x3d build/examples/packedbox.x3d; do
  # No display needed: messages go to standard error.
  env -u DISPLAY -u WAYLAND_DISPLAY build/bin/brasswing "$scene"
  echo "Converted $scene -> ${scene%.x3d}.swf"
done
