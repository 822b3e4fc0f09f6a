# Shared by the compiler tests: counting checks and writing sources.

passed=0 failed=0
check() { # DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL: $what" >&2
        return 1
    fi
}

finish() {
    echo "$passed passed, $failed failed"
    [ "$failed" = 0 ]
}

# The four wrapper lines and the closing line the converter writes around a scene literal.
source_file() { # PATH CLASS SCENE
    printf 'package {\nimport flash.display.Sprite;\npublic class %s extends Sprite {\npublic function %s(){}\npublic var scene:Object = %s;\n}}\n' \
        "$2" "$2" "$3" >"$1"
}

# Ends the compile servers whose logs are in FOLDER; they would idle on otherwise.
stop_servers() { # FOLDER
    local pid
    for pid in $(sed -n 's/.* listening on .*, pid \([0-9]*\)$/\1/p' "$1"/*.log 2>/dev/null); do
        kill "$pid" 2>/dev/null
    done
}

# A compile server of this run's own, under $work, stopped and removed with
# $work when the script exits.
use_own_compile_server() {
    export XDG_RUNTIME_DIR=$work/run
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    trap 'stop_servers "$XDG_RUNTIME_DIR/mxmlc"; rm -rf -- "$work"' EXIT
}
