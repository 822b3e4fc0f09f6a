#!/bin/bash
# The bundled examples, plain and gzipped, through the real program and the
# real compiler front end, with no configuration step.
#   real_compiler_test.sh BRASSWING EXAMPLES_DIR SWFDUMP
set -u
brasswing=$1 examples=$2 swfdump=$3
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
cp "$examples/box.x3d" "$examples/packedbox.x3d" "$work/"

passed=0 failed=0
check() { # DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: $what" >&2; fi
}

for name in box packedbox; do
    PELORIN_HIVE="$work/hive" env -u DISPLAY -u WAYLAND_DISPLAY "$brasswing" "$work/$name.x3d" 2>"$work/$name.err" >/dev/null
    check "$name converts with exit status 0" test $? -eq 0
    check "$name shows no message" test ! -s "$work/$name.err"
    check "$name source has the scene" grep -q "public var scene:Object = {" "$work/$name.as"
    check "$name SWF's document class extends the player's Sprite" \
        grep -q "public class $name extends flash.display::Sprite" <("$swfdump" -abc "$work/$name.swf" 2>&1)
    check "$name leaves no temporary file" test ! -e "$work/$name.x3d_tmp.x3d"
done
cmp -s "$examples/packedbox.x3d" "$work/packedbox.x3d"
check "the compressed input is unchanged" test $? -eq 0

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
