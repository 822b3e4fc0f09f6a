# Runs without a display, sourced by installed_data_test.sh (check, same,
# $share, $prefix and $work come from it): a screenshot and a check with
# DISPLAY unset, and the installed thumbnailer run the way a desktop runs
# it, in a sandbox with no display, no network, read-only /usr and only its
# input and output.

scenes=$work/scenes
mkdir -p "$scenes"
cp "$examples/box.x3d" "$scenes/box.x3d"
gzip -9nc "$examples/box.x3d" >"$scenes/box.x3dz"
printf '#X3D V3.3 utf8\nPROFILE Interchange\nViewpoint { position 0 0 10 }\nTransform { translation 0 1 0 children Shape { appearance Appearance { material Material { diffuseColor 1 0 0 } } geometry Box { size 2 2 2 } } }\n' \
    >"$scenes/box.x3dv"
# Its script never gives the page back.
printf '<X3D profile="Immersive" version="3.3"><Scene><Script><![CDATA[ecmascript:\nfunction initialize () { for (;;) { } }\n]]></Script></Scene></X3D>\n' \
    >"$scenes/hangs.x3d"
truncate -s $((100 * 1024 * 1024 + 1)) "$scenes/too-large.x3d"

png_size() { # PNG -> "WIDTH HEIGHT"
    identify -format '%w %h' "$1" 2>/dev/null
}
# The box stands on the middle of the view: red just above the centre.
box_is_red() { # PNG
    local rgb
    rgb=$(convert "$1" -format '%[fx:int(255*p{w/2,h*0.4}.r)] %[fx:int(255*p{w/2,h*0.4}.g)] %[fx:int(255*p{w/2,h*0.4}.b)]' info:)
    read -r r g b <<<"$rgb"
    ((r > 150 && g < 80 && b < 80)) || { echo "  the middle is $rgb, not the red box" >&2; return 1; }
}
# No virtual display of the program left behind: no server, no cookie.
nothing_left() { # RUNTIME_FOLDER
    local left
    left=$(ls -d "$1"/pelorin-display-* 2>/dev/null; pgrep -af "Xvfb .*-auth $1/pelorin-display-")
    [ -z "$left" ] || { echo "  left: $left" >&2; return 1; }
}

runtime=$work/runtime
mkdir -m 700 "$runtime"
shot=$work/shot.png
(unset DISPLAY WAYLAND_DISPLAY XAUTHORITY; XDG_RUNTIME_DIR=$runtime "$prefix/bin/pelorinpr" --screenshot "$shot" \
    "$scenes/box.x3d" >"$work/screenshot.log" 2>&1)
check "a screenshot with DISPLAY unset is written: $(tail -n 3 "$work/screenshot.log")" test -s "$shot"
check "the screenshot is 800x600" same "$(png_size "$shot")" "800 600"
[ -s "$shot" ] && check "the screenshot shows the box" box_is_red "$shot"
check "the private display ended with the screenshot" nothing_left "$runtime"
(unset DISPLAY WAYLAND_DISPLAY; XDG_RUNTIME_DIR=$runtime "$prefix/bin/pelorinpr" --check "$scenes/box.x3d" \
    "$scenes/box.x3dv" >"$work/check.log" 2>&1)
check "a check with DISPLAY unset passes: $(tail -n 3 "$work/check.log")" same "$?" 0
check "the private display ended with the check" nothing_left "$runtime"

# Killed, the program takes its display server with it; its cookie's folder
# goes at the next start of a virtual display there.
server_running() { pgrep -f "Xvfb .*-auth $runtime/pelorin-display-" >/dev/null; }
server_gone() { ! server_running; }
wait_for() { # SECONDS COMMAND...
    local end=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < end)) || return 1
        sleep 0.1
    done
}
(unset DISPLAY WAYLAND_DISPLAY; XDG_RUNTIME_DIR=$runtime exec "$prefix/bin/pelorinpr" --screenshot "$work/never.png" \
    "$scenes/hangs.x3d" >/dev/null 2>&1) &
killed=$!
check "the screenshot's display server runs" wait_for 60 server_running
kill -KILL "$killed"
wait "$killed" 2>/dev/null
check "the display server ends with the killed program" wait_for 60 server_gone
left_folder=$(ls -d "$runtime"/pelorin-display-* 2>/dev/null)
check "the killed program's cookie folder is there until the next run" test -n "$left_folder"
(unset DISPLAY WAYLAND_DISPLAY; XDG_RUNTIME_DIR=$runtime "$prefix/bin/pelorinpr" --check "$scenes/box.x3d" \
    >"$work/after-kill.log" 2>&1)
check "a run after the killed one passes: $(tail -n 3 "$work/after-kill.log")" same "$?" 0
check "and removed the folder the killed program left" nothing_left "$runtime"

entry=$share/thumbnailers/pelorinpr.thumbnailer
check "the thumbnailer names the program" same "$(sed -n 's/^TryExec=//p' "$entry")" "pelorinpr"
check "the thumbnailer's types are those the previewer opens" same "$(sed -n 's/^MimeType=//p' "$entry")" \
    "$(sed -n 's/^MimeType=//p' "$share/applications/pelorinpr.desktop")"
exec_line=$(sed -n 's/^Exec=//p' "$entry")

# The thumbnailer's own command line, %s %i %o filled in, in a sandbox that
# holds /usr and the installed copy read-only, the scene read-only and a
# fresh output folder; no display, network, home or /etc.
thumbnail_command() { # SIZE SCENE OUTPUT
    local command=${exec_line//%s/$1}
    command=${command//%i/$2}
    echo "${command//%o/$3}"
}
thumbnail() { # SIZE SCENE OUTPUT_FOLDER
    mkdir -p "$3"
    # shellcheck disable=SC2046  # split as the desktop splits the Exec line
    bwrap --unshare-all --die-with-parent --new-session \
        --ro-bind /usr /usr --symlink usr/lib /lib --symlink usr/lib64 /lib64 \
        --symlink usr/bin /bin --symlink usr/sbin /sbin --proc /proc --dev /dev --tmpfs /tmp \
        --ro-bind "$prefix" "$prefix" --ro-bind "$2" "$2" --bind "$3" "$3" \
        --clearenv --setenv PATH "$prefix/bin:/usr/bin" -- $(thumbnail_command "$1" "$2" "$3/thumbnail.png")
}

while read -r scene size width height; do
    out=$work/thumbnail-$scene-$size
    thumbnail "$size" "$scenes/$scene" "$out" >"$out.log" 2>&1
    status=$?
    check "$scene at $size px: the thumbnailer succeeds: $(grep -v 'GLib-WARNING\|Fontconfig\|^$' "$out.log" | tail -n 3)" \
        same "$status" 0
    check "$scene at $size px: a ${width}x$height PNG" same "$(png_size "$out/thumbnail.png")" "$width $height"
    [ -s "$out/thumbnail.png" ] && check "$scene at $size px shows the box" box_is_red "$out/thumbnail.png"
done <<'EOF'
box.x3d 128 128 96
box.x3dz 256 256 192
box.x3dv 64 64 48
EOF

while read -r scene reason; do
    out=$work/thumbnail-$scene
    thumbnail 128 "$scenes/$scene" "$out" >"$out.log" 2>&1
    status=$?
    check "$scene: the thumbnailer gives up" test "$status" -ne 0
    check "$scene: nothing is written" same "$(ls -A "$out")" ""
    check "$scene: it says why: $(tail -n 1 "$out.log")" grep -q "$reason" "$out.log"
done <<'EOF'
hangs.x3d within 10 s
too-large.x3d larger than the 100 MB
EOF

# Never online, even where the user lets screenshots fetch web addresses: a
# web server of the test's own counts what each run asks of it.
www=$work/www
mkdir -p "$www"
cp "$scenes/box.x3d" "$www/texture.png"
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$www" >"$work/www.log" 2>&1 &
server=$!
port=
for _ in $(seq 100); do
    port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$work/www.log")
    [ -n "$port" ] && break
    sleep 0.1
done
check "the test's web server listens" test -n "$port"
sed "s|\(<Material [^>]*/>\)|\1<ImageTexture url='\"http://127.0.0.1:$port/texture.png\"'/>|" \
    "$scenes/box.x3d" >"$scenes/online.x3d"
asked() { grep -c 'GET /texture.png' "$work/www.log"; }
(
    unset DISPLAY WAYLAND_DISPLAY
    export PELORIN_HIVE=$work/online-hive PATH=$prefix/bin:$PATH
    "$prefix/bin/hivectl" set 'HKLM\Software\PelorinPr\Pelorin Player\Settings' DownloadFromNetwork 1
    "$prefix/bin/pelorinpr" --screenshot "$work/online.png" "$scenes/online.x3d" >/dev/null 2>&1
    check "with the network allowed, a screenshot fetches the web address" test "$(asked)" -ge 1
    before=$(asked)
    mkdir "$work/online-thumbnail"
    # shellcheck disable=SC2046  # split as the desktop splits the Exec line
    $(thumbnail_command 128 "$scenes/online.x3d" "$work/online-thumbnail/thumbnail.png") >"$work/online.log" 2>&1
    check "the thumbnail is written without it: $(tail -n 2 "$work/online.log")" \
        test -s "$work/online-thumbnail/thumbnail.png"
    check "the thumbnail fetched nothing" same "$(asked)" "$before"
    # The subshell's counts are the test's.
    echo "$passed $failed" >"$work/online.counts"
)
read -r passed failed <"$work/online.counts"
kill "$server"
wait "$server" 2>/dev/null
