#!/usr/bin/env bash
# Runs one test program in surroundings of its own: fresh, empty XDG data,
# config, cache and runtime folders and settings hive, removed afterwards, so
# neither what the user did before nor what another test left behind changes
# what the program sees, and nothing it writes reaches the user's own.
# With --display it also gets an X server of its own: no window of another
# test can cover its windows, take their focus or be grabbed in their place.
#   run-isolated.sh [--display] PROGRAM [ARGUMENT...]
set -uo pipefail

with_display=false
if [ "${1-}" = --display ]; then
    with_display=true
    shift
fi
if [ $# -eq 0 ]; then
    echo "usage: $0 [--display] PROGRAM [ARGUMENT...]" >&2
    exit 2
fi
# Listing the tests (CTest's discovery at build time) starts no window, and
# must finish within discovery's few seconds on a loaded machine.
for argument in "$@"; do
    [ "$argument" = --gtest_list_tests ] && with_display=false
done

place=$(mktemp -d "${TMPDIR:-/tmp}/x3dtools-isolated-XXXXXX") || exit 1
xvfb_pid=
# What the program started and left running (a compile server, a web
# process) is ended with it: found by the mark its environment carries.
stop_leftovers() {
    export -n X3DTOOLS_ISOLATED
    local environ
    for environ in $(grep -lzxF "X3DTOOLS_ISOLATED=$place" /proc/[0-9]*/environ 2>/dev/null); do
        environ=${environ#/proc/}
        kill -KILL "${environ%/environ}" 2>/dev/null
    done
}
finish() {
    stop_leftovers
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    rm -rf -- "$place"
}
trap finish EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

for folder in data config cache runtime hive; do
    mkdir -m 700 "$place/$folder"
done
export XDG_DATA_HOME="$place/data" XDG_CONFIG_HOME="$place/config" XDG_CACHE_HOME="$place/cache"
export XDG_RUNTIME_DIR="$place/runtime" PELORIN_HIVE="$place/hive"
# GTK keeps its own settings through dconf's service, which writes to the
# user's database whatever this process's folders are.
export GSETTINGS_BACKEND=memory
unset WAYLAND_DISPLAY XAUTHORITY

if ! $with_display; then
    unset DISPLAY
else
    # The server writes the number of a free display to descriptor 3 once it
    # accepts connections. Without -noreset it would reset whenever its last
    # client leaves, refusing a program that connects in that moment.
    mkfifo "$place/display-number"
    Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset \
        3>"$place/display-number" >"$place/xvfb.log" 2>&1 &
    xvfb_pid=$!
    number=
    read -r -t 60 number <"$place/display-number"
    if [ -z "$number" ]; then
        echo "run-isolated: Xvfb gave no display number within 60 s:" >&2
        cat "$place/xvfb.log" >&2
        exit 1
    fi
    export DISPLAY=":$number"
fi

export X3DTOOLS_ISOLATED="$place"
"$@"
exit $?
