#!/bin/bash
# brasswing --batch with the real compiler front end: N files at a time give
# the same bytes as one at a time, on the native path and in the compile
# server; and the README's recipes for spreading an archive with GNU parallel.
#   batch_real_compiler_test.sh BRASSWING CORPUS_DIR
set -u
brasswing=$(realpath -- "$1") corpus=$2
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
export PELORIN_HIVE=$work/hive
unset DISPLAY WAYLAND_DISPLAY

passed=0 failed=0
check() { # DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: $what" >&2; fi
}

# Runs a batch of FOLDER and keeps its status and output beside it.
batch() { # FOLDER JOBS [ENVIRONMENT...]
    local folder=$1 jobs=$2
    shift 2
    env "$@" "$brasswing" --batch "$folder" --recurse --jobs "$jobs" >"$folder.out" 2>"$folder.err"
    echo $? >"$folder.status"
}

# The converter's own messages of a batch, with the folder's path taken out.
# The compiler's lines are left out: the JVM's are not the same from one
# compile to the next (a server's first compile adds a note, and now and then
# a line is missing), at any number of jobs.
messages() { # FOLDER
    grep -e ': Error in compiling: ' -e ': Failed to load ' -e ': Error: Could not open File ' "$1.err" |
        sed "s|$1/||g" | sort
}

# What a batch left and said; what differs goes to standard error.
same_outcome() { # FOLDER_A FOLDER_B
    diff -r "$1" "$2" >&2 &&
        diff "$1.status" "$2.status" >&2 &&
        diff <(messages "$1") <(messages "$2") >&2 &&
        diff <(tail -n 1 "$1.out") <(tail -n 1 "$2.out") >&2
}

# --- The corpus on the native path (and, for what it leaves, in the server).
cp -r "$corpus" "$work/one"
cp -r "$corpus" "$work/four"
batch "$work/one" 1
batch "$work/four" 4
total=$(find "$corpus" -type f -iname '*x3d' | wc -l)
check "every corpus file reported" [ "$(grep -c '^\[' "$work/four.out")" = "$total" ]
check "the summary counts every file" grep -qE "^[0-9]+ converted, [0-9]+ failed$" "$work/four.out"
check "most of the corpus converts" [ "$(find "$work/four" -name '*.swf' | wc -l)" -gt $((total / 2)) ]
check "4 at a time: the same sources, SWFs, messages and status as 1 at a time" same_outcome "$work/one" "$work/four"

# --- Every compile in the compile server, several at once.
mkdir "$work/warm1" "$work/warm3"
for name in $(cd "$corpus" && find . -type f -name '*.x3d' | sort | head -6); do
    cp "$corpus/$name" "$work/warm1/$(basename "$name")"
done
cp "$work/warm1"/* "$work/warm3/"
batch "$work/warm1" 1 MXMLC_NATIVE=0
batch "$work/warm3" 3 MXMLC_NATIVE=0
check "in the server: files converted" [ "$(find "$work/warm3" -name '*.swf' | wc -l)" -ge 4 ]
check "in the server, 3 at a time: the same outcome as 1 at a time" same_outcome "$work/warm1" "$work/warm3"

# --- The README's recipes, with this machine as the only host (':').
archive=$work/archive
mkdir -p "$archive/north/deep" "$archive/south"
cp "$work/warm1"/*.x3d "$archive/north/"
mv "$archive/north/$(ls "$archive/north" | head -1)" "$archive/north/deep/"
mv "$archive/north/$(ls "$archive/north" | head -1)" "$archive/south/"
cp -r "$archive" "$work/by-file"
cp -r "$archive" "$work/by-folder"

(cd "$work/by-file" &&
    find . -name '*svn*' -prune -o -type f -iname '*.x3d' -print0 |
    parallel -0 --sshlogin : --transferfile {} --return {.}.as --return {.}.swf --cleanup \
        "$brasswing" {} >/dev/null 2>"$work/by-file.err")
check "parallel, a file per job: exit 0" [ $? = 0 ]
(cd "$work/by-folder" &&
    ls -d -- */ | parallel --sshlogin 1/: "$brasswing" --batch {} --recurse >"$work/by-folder.out" 2>&1)
check "parallel, a folder per job: exit 0" [ $? = 0 ]
"$brasswing" --batch "$archive" --recurse >/dev/null 2>&1
check "one batch of the archive: exit 0" [ $? = 0 ]
check "parallel, a file per job: what one batch makes" diff -r "$archive" "$work/by-file"
check "parallel, a folder per job: what one batch makes" diff -r "$archive" "$work/by-folder"
check "parallel, a folder per job: each folder's summary" [ "$(grep -c ' converted, 0 failed$' "$work/by-folder.out")" = 2 ]

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
