#!/usr/bin/env bash
# Installs and builds what is missing, then runs the whole test suite: the
# libFuzzer targets, the parts below the GUI on a sanitizer build, and every
# test on the normal build under a virtual display. Safe to run again.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

tools/setup.sh

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DX3DTOOLS_SANITIZE=ON -DX3DTOOLS_GUI=OFF >/dev/null
cmake --build build-sanitize -j"$(nproc)"

# The whole suite's run comes last, so its summary closes the output.
status=0
tools/run-fuzz.sh || status=1
ctest --test-dir build-sanitize --output-on-failure --timeout 300 -j2 --label-exclude real_compiler || status=1
xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" ctest --test-dir build --output-on-failure --timeout 300 -j2 || status=1
exit $status
