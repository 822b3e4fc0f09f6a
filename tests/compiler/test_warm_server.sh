#!/bin/bash
# Real-compiler checks of the compile server behind the mxmlc front end:
# the same results as a cold compile, a server that dies or runs away, a
# socket left by a crash, connections that send nothing or half a request,
# requests it refuses, idle exit, private folders, other users.
#   tests/compiler/test_warm_server.sh /path/to/mxmlc
set -u

if [ $# -ne 1 ] || [ ! -x "$1" ]; then
    echo "usage: $0 PATH_TO_MXMLC" >&2
    exit 2
fi
mxmlc=$(readlink -f -- "$1")
here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
chmod 755 "$work"
. "$here/test_lib.sh"

export MXMLC_SERVER_IDLE_SECONDS=120
# The sources here have the converter's shape: without this the native path
# would compile them and no server would ever start.
export MXMLC_NATIVE=0
runtimes=()
new_runtime() { # NAME -> a private XDG_RUNTIME_DIR of its own
    mkdir -m 700 "$work/$1"
    runtimes+=("$work/$1")
    echo "$work/$1"
}
cleanup() {
    local r
    for r in "${runtimes[@]}"; do stop_servers "$r/mxmlc"; done
    rm -rf -- "$work"
}
trap cleanup EXIT

server_log() { cat "$1"/mxmlc/*.log 2>/dev/null; }
count_in_log() { server_log "$1" | grep -c -- "$2"; }
server_pid() { server_log "$1" | sed -n 's/.* listening on .*, pid \([0-9]*\)$/\1/p' | tail -n1; }

# Compiles DIR/NAME.as; leaves status, stdout and stderr in DIR/NAME.{rc,out,err}.
compile_in() { # DIR NAME [VAR=VALUE...]
    local dir=$1 name=$2
    shift 2
    (cd -- "$dir" && env "$@" "$mxmlc" -target-player=10 "$name.as" >"$name.out" 2>"$name.err")
    echo $? >"$dir/$name.rc"
}

compiled() { # DIR NAME: exit 0 and a SWF
    [ "$(cat "$1/$2.rc")" = 0 ] && [ -s "$1/$2.swf" ]
}
running() { kill -0 "$1" 2>/dev/null; }
gone() { ! running "$1"; }

# The compiler states its own run time; nothing else may differ.
without_timing() { sed -E 's/ in [0-9]+\.[0-9]+ seconds$//' "$1"; }

box_scene="{ children:[ { _type_:'Transform', DEF:'Box1', translation:[0,1,0] } ] }"
# About 2 MB: a compile long enough to interrupt.
big_scene() {
    printf '{ children:['
    for ((i = 0; i < 40000; i++)); do printf "{ _type_:'Transform', DEF:'N%d', translation:[%d,1.5,-2] }," "$i" "$i"; done
    printf '{} ] }'
}

# --- The server gives what a cold compile gives, also after a failing compile.
warm=$(new_runtime warm)
cases=(box syntax mismatch box_again)
for name in "${cases[@]}"; do
    for mode in cold warm; do mkdir -p "$work/$mode/$name"; done
done
for mode in cold warm; do
    source_file "$work/$mode/box/box.as" box "$box_scene"
    source_file "$work/$mode/syntax/syntax.as" syntax "{ a:[1,2,, b:3 }"
    source_file "$work/$mode/mismatch/mismatch.as" other "$box_scene"
    source_file "$work/$mode/box_again/box_again.as" box_again "{ name:'日本語', values:[1,'two',3.25] }"
done
for name in "${cases[@]}"; do
    compile_in "$work/cold/$name" "$name" MXMLC_WARM=0
    compile_in "$work/warm/$name" "$name" "XDG_RUNTIME_DIR=$warm"
done
check "all warm compiles ran in one server" [ "$(count_in_log "$warm" 'compile ended')" = "${#cases[@]}" ]
check "one server started" [ "$(count_in_log "$warm" 'listening on')" = 1 ]
for name in "${cases[@]}"; do
    c=$work/cold/$name w=$work/warm/$name
    check "$name: same exit status" [ "$(cat "$c/$name.rc")" = "$(cat "$w/$name.rc")" ]
    # Paths differ only by the case folder's cold/warm part.
    for stream in out err; do
        check "$name: same standard $stream" \
            cmp -s <(without_timing "$c/$name.$stream" | sed "s|/cold/|/X/|g") \
            <(without_timing "$w/$name.$stream" | sed "s|/warm/|/X/|g")
    done
    if [ -f "$c/$name.swf" ]; then
        check "$name: the same SWF bytes" cmp -s "$c/$name.swf" "$w/$name.swf"
    else
        check "$name: no SWF from a failing compile" [ ! -e "$w/$name.swf" ]
    fi
done
check "good sources compiled" compiled "$work/warm/box" box
check "a good source after failing ones compiled" compiled "$work/warm/box_again" box_again
check "the syntax error is reported" grep -qF "$work/warm/syntax/syntax.as(5)" "$work/warm/syntax/syntax.err"

mkdir "$work/big"
big_scene >"$work/scene.txt"
source_file "$work/big/big.as" big "$(cat "$work/scene.txt")"
mkdir "$work/small"
source_file "$work/small/small.as" small "$box_scene"

# --- A server killed during a compile: a clean failure, then a fresh server.
(compile_in "$work/big" big "XDG_RUNTIME_DIR=$warm") &
for _ in $(seq 300); do
    [ "$(count_in_log "$warm" 'compile started')" -gt "${#cases[@]}" ] && break
    sleep 0.1
done
killed_pid=$(server_pid "$warm")
kill -9 "$killed_pid"
wait
check "killed mid-compile: non-zero exit" [ "$(cat "$work/big/big.rc")" != 0 ]
check "killed mid-compile: says why" grep -qF "compile server ended during the compile" "$work/big/big.err"
check "killed mid-compile: no SWF" [ ! -e "$work/big/big.swf" ]
compile_in "$work/small" small "XDG_RUNTIME_DIR=$warm"
check "after the kill the next compile works" compiled "$work/small" small
check "after the kill a new server took it" [ "$(server_pid "$warm")" != "$killed_pid" ]

# --- A socket left by a crashed server is replaced.
crashed_pid=$(server_pid "$warm")
kill -9 "$crashed_pid"
while running "$crashed_pid"; do sleep 0.1; done
check "a crash leaves its socket behind" [ -S "$(ls "$warm"/mxmlc/*.sock)" ]
rm -f "$work/small/small.swf"
compile_in "$work/small" small "XDG_RUNTIME_DIR=$warm"
check "stale socket: the compile works" compiled "$work/small" small
check "stale socket: a new server took it" [ "$(server_pid "$warm")" != "$crashed_pid" ]

# --- A compile past the time bound is ended, cold or warm, and the next one works.
for mode in warm cold; do
    rm -f "$work/big/big.swf"
    compile_in "$work/big" big "XDG_RUNTIME_DIR=$warm" MXMLC_TIME_BOUND_MS=1500 "MXMLC_WARM=$([ $mode = warm ] && echo 1 || echo 0)"
    check "$mode: past the bound: exit 1" [ "$(cat "$work/big/big.rc")" = 1 ]
    check "$mode: past the bound: says why" grep -qF "took longer than 1500 ms" "$work/big/big.err"
    check "$mode: past the bound: no SWF" [ ! -e "$work/big/big.swf" ]
done
check "the server ended the compile past the bound" grep -qF "client left during its compile" <(server_log "$warm")
compile_in "$work/big" big "XDG_RUNTIME_DIR=$warm"
check "a long compile within the bound works" compiled "$work/big" big

# --- Two first compiles at once start one server.
both=$(new_runtime both)
mkdir "$work/first" "$work/second"
source_file "$work/first/first.as" first "$box_scene"
source_file "$work/second/second.as" second "$box_scene"
compile_in "$work/first" first "XDG_RUNTIME_DIR=$both" &
compile_in "$work/second" second "XDG_RUNTIME_DIR=$both" &
wait
check "concurrent first compiles: the first works" compiled "$work/first" first
check "concurrent first compiles: the second works" compiled "$work/second" second
check "concurrent first compiles start one server" [ "$(count_in_log "$both" 'listening on')" = 1 ]
check "concurrent first compiles both ran in it" [ "$(count_in_log "$both" 'compile ended')" = 2 ]

# --- A connection that sends nothing, or half a request, holds up no compile and is closed.
hold=$(new_runtime hold)
rm -f "$work/small/small.swf"
compile_in "$work/small" small "XDG_RUNTIME_DIR=$hold"
socket=$(ls "$hold"/mxmlc/*.sock)
python3 "$here/raw_request.py" --send-nothing "$socket" >"$work/nothing.out" &
nothing=$!
python3 "$here/raw_request.py" --send-half "$socket" >"$work/half.out" &
half=$!
for _ in $(seq 300); do
    grep -q connected "$work/nothing.out" && grep -q connected "$work/half.out" && break
    sleep 0.1
done
rm -f "$work/small/small.swf"
# Held up behind them, the compile would be stopped at its bound.
compile_in "$work/small" small "XDG_RUNTIME_DIR=$hold" MXMLC_TIME_BOUND_MS=60000
check "a silent and a half-sent connection hold up no compile" compiled "$work/small" small
wait "$nothing"
check "a connection that sends nothing is closed" [ $? = 3 ]
wait "$half"
check "a connection that sends half a request is closed" [ $? = 3 ]
check "the server says why it closed them" [ "$(count_in_log "$hold" 'sent no whole request')" = 2 ]

# --- A request names a source file and the target player only: anything else is refused, unread by the compiler.
mkdir "$work/refused"
source_file "$work/refused/asked.as" asked "$box_scene"
refused() { # WHAT EXPECTED_REASON ARGS...: sent as they are, bypassing the client
    local what=$1 expected=$2 reason
    shift 2
    reason=$(python3 "$here/raw_request.py" "$socket" "$@")
    check "$what: refused" [ $? = 7 ]
    check "$what: says why" grep -qF -- "$expected" <<<"$reason"
}
refused "-output" "the option '-output'" -target-player=10.1 -output "$work/refused/elsewhere.swf" -- "$work/refused/asked.as"
refused "-load-config" "the option '-load-config=" -target-player=10.1 "-load-config=$work/refused/other.xml" "$work/refused/asked.as"
refused "a relative source" "absolute path" -target-player=10.1 asked.as
refused "two sources" "more than one source" "$work/refused/asked.as" "$work/refused/asked.as"
refused "no source" "no source" -target-player=10.1
reason=$(python3 "$here/raw_request.py" --send-oversized "$socket")
check "a request past the size bounds is refused at its head" [ $? = 7 ]
check "a request past the size bounds: says why" grep -qF "at most 8 arguments" <<<"$reason"
check "refused requests compiled nothing" [ "$(ls "$work/refused")" = asked.as ]
check "refused requests started no compile" [ "$(count_in_log "$hold" 'compile started')" = 2 ]
# The client passes the reason on and fails.
(cd "$work/refused" && env "XDG_RUNTIME_DIR=$hold" "$(dirname "$mxmlc")/mxmlc-warm" 60000 "$(basename "$socket" .sock)" \
    /bin/false -- "-load-config=$work/refused/other.xml" "$work/refused/asked.as" >client.out 2>client.err)
check "the client fails on a refusal" [ $? = 4 ]
check "the client says why" grep -qF "compile server refused the request: the option '-load-config=" "$work/refused/client.err"
rm -f "$work/refused/client.out" "$work/refused/client.err" "$work/small/small.swf"
compile_in "$work/small" small "XDG_RUNTIME_DIR=$hold"
check "after the refusals the server still compiles" compiled "$work/small" small

# --- An idle server ends by itself and takes its socket along.
idle=$(new_runtime idle)
rm -f "$work/small/small.swf"
compile_in "$work/small" small "XDG_RUNTIME_DIR=$idle" MXMLC_SERVER_IDLE_SECONDS=2
idle_pid=$(server_pid "$idle")
check "the idle test compiled in a server" [ -n "$idle_pid" ]
for _ in $(seq 100); do running "$idle_pid" || break; sleep 0.1; done
check "an idle server exits" gone "$idle_pid"
check "an idle server removes its socket" [ -z "$(ls "$idle"/mxmlc/*.sock 2>/dev/null)" ]

# --- A socket folder that is not private to the user is never used: the compile runs cold.
unsafe_folder() { # KIND FOLDER
    case $1 in
        world_readable) mkdir -m 755 "$2" ;;
        symlink) mkdir -m 700 "$2.target" && ln -s "$2.target" "$2" ;;
        other_owner) mkdir -m 700 "$2" && chown 65534:65534 "$2" ;;
    esac
}
kinds=(world_readable symlink)
[ "$(id -u)" = 0 ] && kinds+=(other_owner)
for kind in "${kinds[@]}"; do
    runtime=$(new_runtime "unsafe_$kind")
    unsafe_folder "$kind" "$runtime/mxmlc"
    rm -f "$work/small/small.swf"
    compile_in "$work/small" small "XDG_RUNTIME_DIR=$runtime"
    check "$kind folder: the compile works" compiled "$work/small" small
    check "$kind folder: nothing was put in it" [ -z "$(ls -A "$runtime/mxmlc/" 2>/dev/null)" ]
done

# --- Another user never reaches this user's server.
if [ "$(id -u)" = 0 ]; then
    before=$(count_in_log "$warm" 'compile ended')
    mkdir -m 777 "$work/nobody"
    source_file "$work/nobody/intruder.as" intruder "$box_scene"
    chmod 644 "$work/nobody/intruder.as"
    # Pointed at this user's folder, the other user's front end must keep out of it.
    (cd "$work/nobody" && setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env "XDG_RUNTIME_DIR=$warm" MXMLC_JAVA_HEAP=1g "$mxmlc" -target-player=10 intruder.as >intruder.out 2>intruder.err)
    echo $? >"$work/nobody/intruder.rc"
    check "another user's compile runs on its own" compiled "$work/nobody" intruder
    # Even with every folder opened, the server closes another user's connection unread.
    chmod 755 "$warm" "$warm/mxmlc"
    chmod 777 "$warm"/mxmlc/*.sock
    setpriv --reuid=nobody --regid=nogroup --clear-groups /usr/bin/python3 "$here/raw_request.py" \
        "$(ls "$warm"/mxmlc/*.sock)" -target-player=10.1 -output "$work/nobody/raw.swf" -- "$work/nobody/intruder.as"
    check "another user's connection is closed unanswered" [ $? = 3 ]
    chmod 700 "$warm" "$warm/mxmlc"
    check "another user's request compiled nothing" [ ! -e "$work/nobody/raw.swf" ]
    check "the server counts no compile of another user" [ "$(count_in_log "$warm" 'compile ended')" = "$before" ]
    check "the server logs the refusal" grep -qF "refused a connection of another user" <(server_log "$warm")
else
    echo "skipped: another user (needs root)"
fi

finish
