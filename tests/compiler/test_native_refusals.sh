#!/bin/bash
# Sources the front end's native path must leave to the compiler: other
# shapes, literals the compiler rejects, and literals it reads in ways the
# native path does not take on. Each is compiled with the native path on and
# off in the same folder: messages, exit status and SWF must be the
# compiler's both times, and bin/mxmlc-native must refuse the source itself.
#   tests/compiler/test_native_refusals.sh /path/to/mxmlc
set -u

if [ $# -ne 1 ] || [ ! -x "$1" ]; then
    echo "usage: $0 PATH_TO_MXMLC" >&2
    exit 2
fi
mxmlc=$(readlink -f -- "$1")
home=$(dirname -- "$(dirname -- "$mxmlc")")
here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
. "$here/test_lib.sh"
use_own_compile_server

# Case NAME: folder $work/NAME holding CLASS.as; the converter's call unless
# the case gives other options.
declare -a names=() files=() options=()
add_source() { # NAME CLASS TEXT [OPTION]
    mkdir -p -- "$work/$1"
    printf '%s' "$3" >"$work/$1/$2.as"
    names+=("$1")
    files+=("$2.as")
    options+=("${4:--target-player=10}")
}
add_scene() { # NAME SCENE: the converter's class lines around a scene literal
    mkdir -p -- "$work/$1"
    source_file "$work/$1/c.as" c "$2"
    names+=("$1")
    files+=(c.as)
    options+=(-target-player=10)
}
class_lines() { # CLASS FILE_CLASS SCENE: the converter's lines, with the constructor named FILE_CLASS
    printf 'package {\nimport flash.display.Sprite;\npublic class %s extends Sprite {\npublic function %s(){}\npublic var scene:Object = %s;\n}}\n' "$1" "$2" "$3"
}

# Other shapes.
add_source crlf c "$(class_lines c c '{ a:1 }' | sed 's/$/\r/')"
add_source no_final_line_end c "$(class_lines c c '{ a:1 }')"
add_source second_member c "package {
import flash.display.Sprite;
public class c extends Sprite {
public function c(){}
public var scene:Object = { a:1 };
public var other:int = 2;
}}
"
add_source not_a_sprite c "package {
import flash.display.Sprite;
public class c extends Object {
public function c(){}
public var scene:Object = { a:1 };
}}
"
add_source constructor_named_otherwise c "$(class_lines c d '{ a:1 }')
"
add_source class_not_named_after_file d "$(class_lines c c '{ a:1 }')
" 
mv "$work/class_not_named_after_file/d.as" "$work/class_not_named_after_file/e.as"
files[-1]=e.as
add_source library_class_name Array "$(class_lines Array Array '{ a:1 }')
"
add_source keyword_class_name void "$(class_lines void void '{ a:1 }')
"
add_source other_player c "$(class_lines c c '{ a:1 }')
" -target-player=11
add_scene comment '{ a:1 /* note */ }'
add_scene nested_scene_line '{ a:
public var scene:Object = {
 b:1
};
}'
add_scene keyword_key '{ class:1 }'
add_scene contextual_key '{ each:1 }'
add_scene trailing_comma_in_object '{ a:1, }'
add_scene expression '{ a:1-b }'
add_scene plus '{ a:+1 }'
add_scene identifier_value '{ a:x }'
# Bare values the converter writes from numeric-set characters that are no number.
junk=(- . e 1e -e 1.2.3 --1 1- 1e- 1--2)
for i in "${!junk[@]}"; do
    add_scene "junk$i" "{ a:${junk[i]}, b:[1,${junk[i]},2] }"
done
add_scene exponent_plus '{ a:1e+5 }'
# Escapes the compiler reads its own way, and text that is not UTF-8.
add_scene short_hex_escape "{ a:'\\x4' }"
add_scene short_unicode_escape "{ a:'\\u004' }"
add_scene braced_unicode_escape "{ a:'\\u{41}' }"
add_scene lone_surrogate "{ a:'\\ud800' }"
add_scene lone_low_surrogate "{ a:\"\\udc00x\" }"
add_scene invalid_utf8 "{ a:'caf$(printf '\xe9')' }"
add_scene overlong_utf8 "{ a:'$(printf '\xc0\xaf')' }"
add_scene raw_line_separator "{ a:'a$(printf '\xe2\x80\xa8')b' }"
add_scene raw_line_break "{ a:'a
b' }"

# Each case: native path on, its results kept aside, then off in the same folder.
compile() { # INDEX MODE [VAR=VALUE]
    local i=$1 mode=$2
    shift 2
    (cd -- "$work/${names[i]}" && env "$@" "$mxmlc" "${options[i]}" "${files[i]}" >"$work/${names[i]}.$mode.out" 2>"$work/${names[i]}.$mode.err"
        echo $? >"$work/${names[i]}.$mode.rc")
    local swf=$work/${names[i]}/${files[i]%.as}.swf
    if [ -f "$swf" ]; then mv -- "$swf" "$work/${names[i]}.$mode.swf"; fi
}
start=$SECONDS
for i in "${!names[@]}"; do
    (compile "$i" native && compile "$i" compiler MXMLC_NATIVE=0) &
    while [ "$(jobs -rp | wc -l)" -ge 2 ]; do wait -n; done
done
wait
echo "compiled ${#names[@]} cases twice in $((SECONDS - start)) s"

# The compiler's time is the one thing that may differ.
untimed() { sed 's/ in [0-9.]* seconds$//' "$1"; }
same_output() { # CASE STREAM
    diff -u <(untimed "$work/$1.compiler.$2") <(untimed "$work/$1.native.$2") >&2
}
same_swf() { # CASE
    if [ -f "$work/$1.compiler.swf" ]; then
        cmp -s -- "$work/$1.compiler.swf" "$work/$1.native.swf"
    else
        [ ! -e "$work/$1.native.swf" ]
    fi
}
native_refuses() { # INDEX
    local i=$1
    [ "${options[i]}" != -target-player=10 ] && return 0
    "$home/bin/mxmlc-native" "$home/frontend/library-names" config "$work/${names[i]}/${files[i]}" "$work/native-out.swf"
    [ $? = 3 ] && [ ! -e "$work/native-out.swf" ]
}
for i in "${!names[@]}"; do
    n=${names[i]}
    check "$n: the native path refuses it" native_refuses "$i"
    check "$n: same exit status" [ "$(cat "$work/$n.compiler.rc")" = "$(cat "$work/$n.native.rc")" ]
    check "$n: same standard output" same_output "$n" out
    check "$n: same messages" same_output "$n" err
    check "$n: same SWF, or none both times" same_swf "$n"
done
# The table is worth as much as the compiler's verdicts in it: some compile, most do not.
compiled=$(cat "$work"/*.compiler.rc | grep -cx 0)
check "the compiler rejects some cases and compiles others ($compiled of ${#names[@]} compiled)" \
    [ "$compiled" -gt 0 ] && [ "$compiled" -lt "${#names[@]}" ]

finish
