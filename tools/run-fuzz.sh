#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang under the address and
# undefined-behaviour sanitizers into build-fuzz/ (FUZZ_BUILD_DIR), then runs
# the field and translation targets side by side (one core each), then the
# native compiler target, each for a bounded number of inputs. Exits non-zero
# when a target reports a crash, a leak, undefined behaviour, a timeout or a
# failed check; the input that did it is kept under build-fuzz/fuzz/artifacts/.
# Inputs found to reach new code are kept in build-fuzz/fuzz/corpus/ and
# seed the next run. Safe to run again.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

build="${FUZZ_BUILD_DIR:-build-fuzz}"
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DX3DTOOLS_FUZZ=ON -DX3DTOOLS_GUI=OFF -DX3DTOOLS_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_write_field fuzz_translation fuzz_native_compiler

work="$build/fuzz"
mkdir -p "$work/artifacts" "$work/corpus/write_field" "$work/corpus/translation" "$work/corpus/native_compiler"
export UBSAN_OPTIONS=print_stacktrace=1
# The translation target writes each input to a file and reads the source back:
# on a disk-backed /tmp that file traffic, not the code, sets the pace.
[[ -d /dev/shm && -w /dev/shm ]] && export TMPDIR=/dev/shm

# Seeds: the committed field inputs; for the translation the bundled examples
# and the shared corpus of real scenes when it is there.
translation_seeds=(tests/fuzz/seeds/translation examples)
[[ -d ../shared/corpus/x3d ]] && translation_seeds+=(../shared/corpus/x3d)

# The run counts give each target about three and a half minutes on one core
# of the 2-core reference machine; the time cap only guards a slower one.
run() {
  local target="$1" runs="$2" max_len="$3"
  shift 3
  "$build/tests/fuzz/fuzz_$target" -runs="$runs" -max_len="$max_len" -max_total_time=480 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$work/artifacts/$target-" "$work/corpus/$target" "$@" \
    >"$work/$target.log" 2>&1
}

declare -A pids
run write_field 4000000 2048 tests/fuzz/seeds/write_field &
pids[write_field]=$!
run translation 550000 16384 -dict=tests/fuzz/xml.dict "${translation_seeds[@]}" &
pids[translation]=$!

report() {
  local target="$1"
  if wait "${pids[$target]}"; then
    echo "fuzz_$target: $(grep -E '^Done [0-9]+ runs' "$work/$target.log")"
  else
    status=1
    echo "fuzz_$target FAILED; its log, $work/$target.log:"
    cat "$work/$target.log"
  fi
}
status=0
report write_field
report translation

# The native path compiles what the translation writes: the translation's
# inputs, and those its runs found, seed it. It has both cores' time to itself
# on the 2-core machine, so it gets about three and a half minutes of one core.
run native_compiler 90000 16384 -dict=tests/fuzz/xml.dict "$work/corpus/translation" "${translation_seeds[@]}" &
pids[native_compiler]=$!
report native_compiler
exit $status
