#!/bin/bash
# Real-compiler checks of the installed mxmlc front end.
#   tests/compiler/test_frontend.sh /path/to/mxmlc
# All cases are compiled first, two at a time, and checked afterwards.
set -u

if [ $# -ne 1 ] || [ ! -x "$1" ]; then
    echo "usage: $0 PATH_TO_MXMLC" >&2
    exit 2
fi
mxmlc=$(readlink -f -- "$1")
here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
. "$here/test_lib.sh"
use_own_compile_server

# Each case is a folder holding one source; ARG is what the converter passes.
declare -a case_dirs=() case_args=() case_envs=()
add_case() { # DIR ARG [VAR=VALUE for the compiler's environment]
    mkdir -p -- "$1"
    case_dirs+=("$1")
    case_args+=("$2")
    case_envs+=("${3:-MXMLC_TEST=1}")
}

box_scene="{
 children:[
  { _type_:'Transform',
   DEF:'Box1',
   translation:[0,1,0]
  }
 ]
}"
add_case "$work/box" box.as
source_file "$work/box/box.as" box "$box_scene"
echo 'stale output of an earlier run' >"$work/box/box.swf"
# Other sources of a batch share the folder; none may leak into this SWF.
source_file "$work/box/Sprite.as" Sprite "{}"
mkdir -p "$work/box/sub"
source_file "$work/box/sub/box.as" box "{}"

nested_scene="{
 _type_:'Scene',
 'my-key':1,
 'class':'reserved word as key',
 title:'it\\'s a \\\\ back\\\\slash\\nsecond line',
 name:'日本語',
 count:-42,
 ratio:1.5e-3,
 big:4294967296,
 flags:[true,false],
 empty:[],
 mixed:[1,'two',3.25,true,{deep:{deeper:[{x:null}]}}],
 children:[
  { _type_:'Transform', translation:[0,-1,300] }
 ]
}"
add_case "$work/nested" nested.as
source_file "$work/nested/nested.as" nested "$nested_scene"

# The working folder's name must reach the compiler untouched and unevaluated.
odd_dir="$work/sp ace 'q' \"dq\" \$(touch PWNED) a,b"
add_case "$odd_dir" box.as
source_file "$odd_dir/box.as" box "$box_scene"

# Java cannot open non-ASCII file names under the C locale unless the front end fixes it.
add_case "$work/utf8" café.as LC_ALL=C
source_file "$work/utf8/café.as" café "{ name:'café' }"

# Deeper than the JVM's default stack allows.
depth=1500
printf -v deep_open "%.0s{ _type_:'Group', children:[" $(seq $depth)
printf -v deep_close '%.0s]}' $(seq $depth)
add_case "$work/deep" deep.as
source_file "$work/deep/deep.as" deep "$deep_open{ DEF:'bottom' }$deep_close"

add_case "$work/syntax" syntax.as
source_file "$work/syntax/syntax.as" syntax "{ a:[1,2,, b:3 }"
echo 'stale output of an earlier run' >"$work/syntax/syntax.swf"

add_case "$work/mismatch" other.as
source_file "$work/mismatch/other.as" box "$box_scene"

# The converter names the class after the file, blanks and all.
add_case "$work/space" "my box.as"
source_file "$work/space/my box.as" "my box" "$box_scene"

dash_name="-odd \$(touch PWNED) 'q'.as"
add_case "$work/dash" "./$dash_name"
source_file "$work/dash/$dash_name" "${dash_name%.as}" "$box_scene"

# A file name that is no identifier: the class takes the converter's legal form of it.
legal_names=("Sky Ground Mountains:Sky_Ground_Mountains" "3dbox:_3dbox" "class:_class" "+plus:_plus" "箱 box:箱_box")
for i in "${!legal_names[@]}"; do
    file=${legal_names[i]%%:*} cls=${legal_names[i]#*:}
    arg=$file.as
    [[ $arg == +* ]] && arg=./$arg
    add_case "$work/legal$i" "$arg"
    source_file "$work/legal$i/$file.as" "$cls" "$box_scene"
    # The class's own name beside it must not take part.
    source_file "$work/legal$i/$cls.as" "$cls" "{ other:1 }"
done
add_case "$work/unlegal" "a b.as"
source_file "$work/unlegal/a b.as" "a_c" "$box_scene"

# What the converter wrote for a compressed scene before its whole ending was dropped.
add_case "$work/xas" packed.xas
source_file "$work/xas/packed.xas" packed "$box_scene"

# Bare values made only of number characters that are no number must not compile.
junk_values=(- . e)
for i in "${!junk_values[@]}"; do
    add_case "$work/junk$i" junk.as
    source_file "$work/junk$i/junk.as" junk "{ a:${junk_values[i]} }"
done

start=$SECONDS
for i in "${!case_dirs[@]}"; do
    (
        cd -- "${case_dirs[i]}" &&
            env "${case_envs[i]}" "$mxmlc" -target-player=10 "${case_args[i]}" >"$work/out$i" 2>&1
        echo $? >"$work/rc$i"
    ) &
    while [ "$(jobs -rp | wc -l)" -ge 2 ]; do wait -n; done
done
wait
echo "compiled ${#case_dirs[@]} cases in $((SECONDS - start)) s"

case_index() { # DIR -> index of the first case in DIR
    local i
    for i in "${!case_dirs[@]}"; do
        [ "${case_dirs[i]}" = "$1" ] && { echo "$i"; return; }
    done
}
rc_of() { cat "$work/rc$(case_index "$1")"; }
out_of() { cat "$work/out$(case_index "$1")"; }
show_on_failure() { # DIR: the compiler's output, shown when a case went wrong
    sed 's/^/    | /' "$work/out$(case_index "$1")" >&2
}

expect_swf() { # DIR SWF CLASS [swf_inspect options...]
    local dir=$1 swf=$2 cls=$3
    shift 3
    local ok=0
    check "$cls: compiler exits 0" [ "$(rc_of "$dir")" = 0 ] || ok=1
    check "$cls: $swf written beside the source" [ -f "$dir/$swf" ] || ok=1
    if [ -f "$dir/$swf" ]; then
        check "$cls: $swf is a SWF" grep -qE '^(FWS|CWS)' <(head -c 3 -- "$dir/$swf") || ok=1
        check "$cls: $swf has document class $cls extending flash.display:Sprite, version 10, no copy of the player's classes" \
            python3 "$here/swf_inspect.py" "$dir/$swf" --class "$cls" --version 10 "$@" || ok=1
    fi
    [ $ok = 0 ] || show_on_failure "$dir"
}

expect_failure() { # DIR SWF LABEL [TEXT the output must contain]
    local dir=$1 swf=$2 label=$3 text=${4:-}
    local ok=0
    check "$label: compiler exits non-zero" [ "$(rc_of "$dir")" != 0 ] || ok=1
    check "$label: no $swf left" [ ! -e "$dir/$swf" ] || ok=1
    if [ -n "$text" ]; then
        check "$label: output mentions '$text'" grep -qF -- "$text" <(out_of "$dir") || ok=1
    fi
    [ $ok = 0 ] || show_on_failure "$dir"
}

expect_swf "$work/box" box.swf box --string Box1 --string translation --string _type_
expect_swf "$work/nested" nested.swf nested \
    --string my-key --string class --string 日本語 --string two --string deeper \
    --string $'it\'s a \\ back\\slash\nsecond line' \
    --double 0.0015 --double 3.25 --double 4294967296
expect_swf "$odd_dir" box.swf box --string Box1
expect_swf "$work/utf8" café.swf café --string café
expect_swf "$work/deep" deep.swf deep --string bottom

for i in "${!legal_names[@]}"; do
    file=${legal_names[i]%%:*} cls=${legal_names[i]#*:}
    expect_swf "$work/legal$i" "$file.swf" "$cls" --string Box1
    check "$cls: no SWF under the class's own name" [ ! -e "$work/legal$i/$cls.swf" ]
done
expect_failure "$work/unlegal" "a b.swf" "class named otherwise than the file's legal form" "$work/unlegal/a b.as"
expect_failure "$work/xas" packed.swf "source not ending in .as" "ending in .as"
check "a source not ending in .as: one line, no stack trace" [ "$(out_of "$work/xas" | wc -l)" = 1 ]
expect_failure "$work/syntax" syntax.swf "syntax error" "$work/syntax/syntax.as(5)"
expect_failure "$work/mismatch" other.swf "class name differs from file name" "name 'other'"
expect_failure "$work/space" "my box.swf" "blank in class name" "my box.as"
expect_failure "$work/dash" "${dash_name%.as}.swf" "file name starting with '-'" "$dash_name"
for i in "${!junk_values[@]}"; do
    expect_failure "$work/junk$i" junk.swf "bare value '${junk_values[i]}'" "junk.as(5)"
done

check "no part of a file or folder name was run as a command" \
    [ -z "$(find "$work" -name PWNED)" ]
not_in_output() { ! grep -qF -- "$1" <(out_of "$2"); }
check "an option-like file name is not taken for an option" \
    not_in_output "unknown configuration variable" "$work/dash"

finish
