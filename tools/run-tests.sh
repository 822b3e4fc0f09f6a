#!/usr/bin/env bash
# Installs and builds what is missing, then runs the whole test suite: the
# libFuzzer targets, the parts below the GUI on a sanitizer build, and every
# test on the normal build. Safe to run again.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

# Everything below, set-up included, keeps its settings in folders and a
# settings hive of the suite's own, removed at the end: running the suite
# never changes this user's settings nor where their previewer finds its
# player. Each test program gets fresh ones of its own again, and a display
# of its own where it opens windows (tests/support/run-isolated.sh).
suite=$(mktemp -d "${TMPDIR:-/tmp}/x3dtools-suite-XXXXXX")
trap 'rm -rf -- "$suite"' EXIT
for folder in data config cache runtime hive tmp; do
  mkdir -m 700 "$suite/$folder"
done
# Tests that act as another user check what that user is refused, so their
# temporary folders must be reachable as under /tmp.
chmod 711 "$suite"
chmod 1777 "$suite/tmp"
export XDG_DATA_HOME="$suite/data" XDG_CONFIG_HOME="$suite/config" XDG_CACHE_HOME="$suite/cache"
export XDG_RUNTIME_DIR="$suite/runtime" PELORIN_HIVE="$suite/hive"
# Whatever a test killed at its time limit leaves in temporary folders goes too.
export TMPDIR="$suite/tmp"

tools/setup.sh

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DX3DTOOLS_SANITIZE=ON -DX3DTOOLS_GUI=OFF >/dev/null
cmake --build build-sanitize -j"$(nproc)"

# The whole suite's run comes last, so its summary closes the output.
status=0
tools/run-fuzz.sh || status=1
ctest --test-dir build-sanitize --output-on-failure --timeout 300 -j2 --label-exclude real_compiler || status=1
ctest --test-dir build --output-on-failure --timeout 300 -j2 || status=1
exit $status
