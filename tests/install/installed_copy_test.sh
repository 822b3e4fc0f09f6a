#!/usr/bin/env bash
# Builds the Debian package and checks it as a user would meet it: lintian
# finds no error in it, apt can install it, and its programs, unpacked into
# an empty folder and run with fresh settings and a bare environment, work
# without the checkout. Every file they touch is traced: none may lie in the
# checkout.
#   installed_copy_test.sh CHECKOUT BUILD SCENE
set -uo pipefail
checkout=$1 build=$2 scene=$3

status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}
# Polls a command until it succeeds; false after `seconds`.
wait_for() {
    local seconds=$1
    shift
    local end=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < end)) || return 1
        sleep 0.2
    done
}

work=$(mktemp -d "${TMPDIR:-/tmp}/installed-copy-XXXXXX")
previewer_trace_pid=
finish() {
    [ -n "$previewer_trace_pid" ] && kill "$previewer_trace_pid" 2>/dev/null
    rm -rf -- "$work"
}
trap finish EXIT

deb=$("$checkout/tools/make-deb.sh" "$build") || {
    echo "FAIL: make-deb.sh failed" >&2
    exit 1
}
echo "package: $deb ($(stat -c %s "$deb") bytes)"

lint=$(lintian "$deb" 2>&1)
echo "$lint"
grep -q '^E: ' <<<"$lint" && fail "lintian reports errors"

apt-get install -s "$deb" >"$work/apt.log" 2>&1 || fail "apt-get install -s: $(tail -n 5 "$work/apt.log")"
grep -q '^Inst pelorin-x3d-tools ' "$work/apt.log" || fail "apt-get would not install the package"

root=$work/root
dpkg -x "$deb" "$root" || exit 1
# The desktop's files: what the data tests check in an installed prefix is
# in the package too.
for file in usr/share/metainfo/example.pelorin_x3d_tools.{pelorinpr,brasswing}.metainfo.xml \
    usr/share/bash-completion/completions/{pelorinpr,brasswing} \
    usr/share/zsh/vendor-completions/{_pelorinpr,_brasswing} \
    usr/share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/{pelorinpr,brasswing}.png \
    usr/share/icons/hicolor/{16x16,256x256}/mimetypes/model-{x3d+xml,x3d-vrml,vrml}.png \
    usr/share/icons/hicolor/scalable/{apps/pelorinpr.svg,mimetypes/model-x3d+xml.svg} \
    usr/share/icons/hicolor/symbolic/apps/{pelorinpr,brasswing}-symbolic.svg \
    usr/share/thumbnailers/pelorinpr.thumbnailer; do
    [ -s "$root/$file" ] || fail "the package has no $file"
done
# The page's modules are shipped, their Node tests are not.
web=$root/usr/share/pelorin-x3d-tools/player/web
[ -f "$web/bridge/main.js" ] || fail "the page's bridge is not in the package"
[ -e "$web/test" ] && fail "the page's tests are in the package"
bin=$root/usr/bin
mkdir -p "$work/home" "$work/tmp" "$work/scenes"
mkdir -m 700 "$work/run"
cp -- "$scene" "$work/scenes/box.x3d"
cd "$work" || exit 1

# A bare environment: nothing of the test's own (the launcher's mark stays,
# so whatever is left running is ended with the test).
clean=(env -i HOME="$work/home" PATH=/usr/bin:/bin LANG=C.UTF-8 TMPDIR="$work/tmp"
    XDG_RUNTIME_DIR="$work/run" X3DTOOLS_ISOLATED="${X3DTOOLS_ISOLATED-}")
traced() {
    local trace=$1
    shift
    strace -f -qq -e trace=file,execve -o "$work/$trace.trace" "${clean[@]}" "$@"
}

for program in pelorinpr brasswing; do
    version=$("${clean[@]}" PELORIN_HIVE="$work/hive-version" "$bin/$program" --version 2>&1)
    [ $? -eq 0 ] && [[ $version == "$program "[0-9]* ]] || fail "$program --version without a display: $version"
done

# The converter: the default compiler path is the unpacked front end, once
# on its own path and once through the SWF compiler itself.
for way in native compiler; do
    settings=()
    [ $way = compiler ] && settings=(MXMLC_NATIVE=0 MXMLC_WARM=0)
    rm -f "$work/scenes/box.swf"
    traced "brasswing-$way" PELORIN_HIVE="$work/hive-$way" MXMLC_SERVER_IDLE_SECONDS=2 "${settings[@]}" \
        "$bin/brasswing" "$work/scenes/box.x3d" >"$work/brasswing-$way.log" 2>&1 ||
        fail "brasswing ($way) failed: $(cat "$work/brasswing-$way.log")"
    head -c 3 "$work/scenes/box.swf" 2>/dev/null | grep -qE '^(FWS|CWS)$' || fail "brasswing ($way) wrote no SWF"
done
# Without its data the front end would quietly leave every source to Java.
grep -q 'execve("[^"]*/bin/mxmlc-native"' "$work/brasswing-native.trace" &&
    ! grep -q 'execve("[^"]*/java"' "$work/brasswing-native.trace" ||
    fail "the unpacked front end did not write the SWF itself"

# The previewer, with an empty hive: it registers the player beside it and
# shows the red box on black.
title="Pelorin Studio Previewer: box.x3d"
traced pelorinpr PELORIN_HIVE="$work/hive-previewer" DISPLAY="$DISPLAY" \
    "$bin/pelorinpr" "$work/scenes/box.x3d" >"$work/pelorinpr.log" 2>&1 &
previewer_trace_pid=$!
window=
find_window() {
    window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1)
    [ -n "$window" ]
}
centre_is_red() {
    import -window "$window" "$work/shot.png" 2>/dev/null || return 1
    local rgb
    rgb=$(convert "$work/shot.png" -gravity center -crop 1x1+0+0 +repage -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:)
    read -r r g b <<<"$rgb"
    ((r > 200 && g < 60 && b < 60))
}
if ! wait_for 240 find_window; then
    fail "no previewer window: $(cat "$work/pelorinpr.log")"
elif ! wait_for 240 centre_is_red; then
    fail "the scene is not shown; the window's centre stayed $(convert "$work/shot.png" -gravity center -crop 1x1+0+0 +repage -format '%[pixel:p]' info: 2>/dev/null)"
fi
registered=$(grep -rlaF "$root/usr/lib/pelorin-x3d-tools/player/libpelorin_player.so" "$work/hive-previewer" 2>/dev/null)
[ -n "$registered" ] || fail "the previewer did not register its own player"
"${clean[@]}" "$bin/pelorinpr-reload" 57665 0 || fail "pelorinpr-reload could not ask the previewer to exit"
wait_for 120 bash -c "! kill -0 $previewer_trace_pid 2>/dev/null" || fail "the previewer did not exit"
wait "$previewer_trace_pid" 2>/dev/null
previewer_trace_pid=

for trace in "$work"/*.trace; do
    hits=$(grep -F -- "$checkout" "$trace" | head -n 5)
    [ -z "$hits" ] || fail "$(basename "$trace" .trace) touched the checkout:
$hits"
    grep -q "$root/usr/" "$trace" || fail "$(basename "$trace" .trace) traced nothing of the unpacked copy"
done

[ $status -eq 0 ] && echo "PASS"
exit $status
