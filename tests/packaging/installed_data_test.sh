#!/bin/bash
# The data files of an installed copy, installed by `cmake --install` into an
# empty prefix and checked with the desktop's own tools: the desktop entries,
# the file associations as GIO and xdg-mime see them, the manual pages as
# man and lintian's checks read them, the changelog.
#   installed_data_test.sh CMAKE BUILD_DIR EXAMPLES_DIR SECTION
# SECTION: entries | associations | manuals | changelog
set -u
cmake=$1 build=$2 examples=$3 section=$4
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
prefix=$work/prefix

passed=0 failed=0
check() { # DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: $what" >&2; fi
}
same() { # ACTUAL EXPECTED
    [ "$1" = "$2" ] || { echo "  got [$1], expected [$2]" >&2; return 1; }
}

for component in previewer converter tools common; do
    if ! "$cmake" --install "$build" --prefix "$prefix" --component "$component" >"$work/install.log" 2>&1; then
        cat "$work/install.log" >&2
        echo "FAIL: cmake --install --component $component" >&2
        exit 1
    fi
done
share=$prefix/share

# A desktop of its own: the installed share folder and the system's MIME
# definitions, nothing of the user's.
desktop_environment() {
    mkdir -p "$work/data/mime/packages" "$work/data/applications" "$work/home" "$work/config"
    cp /usr/share/mime/packages/*.xml "$share/mime/packages/pelorin-x3d-tools.xml" "$work/data/mime/packages/"
    cp "$share"/applications/*.desktop "$work/data/applications/"
    update-mime-database "$work/data/mime" 2>/dev/null || return 1
    update-desktop-database "$work/data/applications" || return 1
    # GIO leaves out entries whose TryExec program is not on the PATH.
    export PATH=$prefix/bin:$PATH
    export HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_DATA_DIRS=$work/data
    export XDG_CONFIG_HOME=$work/config XDG_CONFIG_DIRS=$work/config
    unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
}

content_type() { # FILE
    gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'
}

case $section in
entries)
    for entry in pelorinpr brasswing; do
        check "$entry.desktop passes desktop-file-validate" desktop-file-validate "$share/applications/$entry.desktop"
        check "$entry has a 48x48 PNG icon" \
            grep -q "PNG image data, 48 x 48" <(file "$share/icons/hicolor/48x48/apps/$entry.png")
        check "$entry has a scalable icon" grep -q "SVG" <(file "$share/icons/hicolor/scalable/apps/$entry.svg")
    done
    # The desktop action runs the converter with no argument: its batch dialog.
    check "the previewer offers the batch converter as an action" same \
        "$(sed -n '/^\[Desktop Action /,$p' "$share/applications/pelorinpr.desktop" | grep -E '^(Name|Exec)=')" \
        "$(printf 'Name=Convert Scenes to SWF…\nExec=brasswing')"
    check "the converter's entry takes no file" same "$(grep -E '^(Exec|MimeType)=' "$share/applications/brasswing.desktop")" \
        "Exec=brasswing"
    ;;
associations)
    check "a desktop of its own is set up" desktop_environment
    scenes=$work/scenes
    mkdir "$scenes"
    cp "$examples/box.x3d" "$scenes/scene.x3d"
    gzip -9nc "$examples/box.x3d" >"$scenes/scene.x3dz"
    cp "$examples/packedbox.x3d" "$scenes/packed.x3d"
    cp "$examples/box.x3d" "$scenes/x3d-without-extension"
    sed -n '/<X3D/,$p' "$examples/box.x3d" >"$scenes/x3d-without-declaration"
    printf '#X3D V3.3 utf8\nPROFILE Interchange\nShape { geometry Box {} }\n' >"$scenes/scene.x3dv"
    gzip -9nc "$scenes/scene.x3dv" >"$scenes/scene.x3dvz"
    cp "$scenes/scene.x3dv" "$scenes/classic-without-extension"
    printf '#VRML V2.0 utf8\nShape { geometry Box {} }\n' >"$scenes/scene.wrl"
    gzip -9nc "$scenes/scene.wrl" >"$scenes/scene.wrz"
    printf '<!DOCTYPE html>\n<html><head><title>X3D</title></head><body></body></html>\n' >"$scenes/page-without-extension"
    printf 'X3D notes\n' >"$scenes/notes.txt"
    check "packed.x3d is gzip" grep -q "gzip compressed" <(file "$scenes/packed.x3d")
    while read -r name expected; do
        check "$name is $expected" same "$(content_type "$scenes/$name")" "$expected"
    done <<'EOF'
scene.x3d model/x3d+xml
scene.x3dz model/x3d+xml
packed.x3d model/x3d+xml
x3d-without-extension model/x3d+xml
x3d-without-declaration model/x3d+xml
scene.x3dv model/x3d-vrml
scene.x3dvz model/x3d-vrml
classic-without-extension model/x3d-vrml
scene.wrl model/vrml
scene.wrz model/vrml
page-without-extension text/html
notes.txt text/plain
EOF
    check "model/x3d+vrml, another name of model/x3d-vrml, opens with the previewer" same \
        "$(gio mime model/x3d+vrml | sed -n '1s/.*: //p')" "pelorinpr.desktop"
    for type in model/x3d+xml model/x3d-vrml model/vrml; do
        check "xdg-mime opens $type with the previewer" same "$(xdg-mime query default "$type")" "pelorinpr.desktop"
        # A double-click never converts: the converter is no handler at all.
        check "only the previewer is registered for $type" same \
            "$(gio mime "$type" | awk '/^Registered applications:/ { on = 1; next } /^[^\t]/ { on = 0 } on { print $1 }')" \
            "pelorinpr.desktop"
    done
    ;;
manuals)
    for program in pelorinpr pelorinpr-reload brasswing hivectl; do
        page=$share/man/man1/$program.1.gz
        check "$program has a manual page" test -f "$page"
        [ -f "$page" ] || continue
        # gzip -9n: no file name (flag bit 3) and no time stamp in the header.
        check "$page carries no name or time stamp" same "$(od -An -tx1 -j3 -N5 "$page" | tr -d ' ')" "0000000000"
        warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
        check "$program's page renders without warnings" same "$warnings" ""
        check "$program's page has a whatis entry" grep -q "^$page: \"$program - " <(lexgrog "$page")
        for heading in SYNOPSIS "EXIT STATUS" ENVIRONMENT FILES EXAMPLES; do
            check "$program's page has $heading" grep -q "^\.SH \"\?$heading\"\?$" <(zcat "$page")
        done
    done
    # lintian's rule: every program in bin has its page.
    for program in "$prefix/bin"/*; do
        check "$(basename "$program") in bin has a page" test -f "$share/man/man1/$(basename "$program").1.gz"
    done
    ;;
changelog)
    docs=$share/doc/pelorin-x3d-tools
    check "the copyright file is in the package's documentation folder" test -s "$docs/copyright"
    zcat "$docs/changelog.gz" >"$work/changelog"
    check "the changelog is a native package's entry for the previewer's version" same \
        "$(dpkg-parsechangelog -l "$work/changelog" -S Source) $(dpkg-parsechangelog -l "$work/changelog" -S Version)" \
        "pelorin-x3d-tools $(env -u DISPLAY "$prefix/bin/pelorinpr" --version | sed 's/^pelorinpr //')"
    check "changelog.gz carries no name or time stamp" same "$(od -An -tx1 -j3 -N5 "$docs/changelog.gz" | tr -d ' ')" \
        "0000000000"
    ;;
*)
    echo "unknown section $section" >&2
    exit 2
    ;;
esac

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
