#!/bin/bash
# The data files of an installed copy, installed by `cmake --install` into an
# empty prefix and checked with the desktop's own tools: the desktop entries
# and icons, the file associations as GIO and xdg-mime see them, the software
# centres' metainfo, shell completion, the thumbnailer and pictures taken
# without a display, the manual pages as man and lintian's checks read them,
# the changelog.
#   installed_data_test.sh CMAKE BUILD_DIR EXAMPLES_DIR SECTION
# SECTION: entries | associations | metainfo | completion | thumbnailer | manuals |
#          changelog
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

# A desktop of its own: the installed share folder and the shared MIME
# database's own definitions, nothing of the user's nor of other packages.
desktop_environment() {
    mkdir -p "$work/data/mime/packages" "$work/data/applications" "$work/home" "$work/config"
    cp /usr/share/mime/packages/freedesktop.org.xml "$share/mime/packages/pelorin-x3d-tools.xml" \
        "$work/data/mime/packages/"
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

# Every size of the icon theme's NAME in CONTEXT, each a PNG of that size.
has_icon_sizes() { # CONTEXT NAME
    local size
    for size in 16 22 24 32 48 64 128 256; do
        file "$share/icons/hicolor/${size}x$size/$1/$2.png" | grep -q "PNG image data, $size x $size," ||
            { echo "  no $size px icon $1/$2" >&2; return 1; }
    done
    file "$share/icons/hicolor/scalable/$1/$2.svg" | grep -q "SVG" || { echo "  no scalable icon $1/$2" >&2; return 1; }
}

case $section in
entries)
    for entry in pelorinpr brasswing; do
        check "$entry.desktop passes desktop-file-validate" desktop-file-validate "$share/applications/$entry.desktop"
        check "$entry has its icon at every size" has_icon_sizes apps "$entry"
        check "$entry has a symbolic icon" grep -q "SVG" <(file "$share/icons/hicolor/symbolic/apps/$entry-symbolic.svg")
    done
    # Drawn from the SVG, not blank: the previewer's blue square around the cube.
    check "the 256 px icon is the drawing" same "$(convert "$share/icons/hicolor/256x256/apps/pelorinpr.png" \
        -crop 1x1+20+128 +repage -format '%[fx:b>0.4 && r<0.3]' info:)" "1"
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
    gzip -9nc "$scenes/notes.txt" >"$scenes/notes.txt.gz"
    cp "$scenes/scene.x3dz" "$scenes/scene.x3d.gz"
    cp "$scenes/scene.x3dz" "$scenes/UPPER.X3DZ"
    cp "$scenes/scene.x3dv" "$scenes/UPPER.X3DV"
    check "packed.x3d is gzip" grep -q "gzip compressed" <(file "$scenes/packed.x3d")
    # On a desktop it does not know, xdg-mime reads the MIME database through
    # mimetype; without it, it asks file(1), which knows contents only and
    # calls .x3dz gzip and .x3dv plain text.
    check "xdg-mime has the MIME database's reader" command -v mimetype >/dev/null
    while read -r name expected; do
        check "gio: $name is $expected" same "$(content_type "$scenes/$name")" "$expected"
        check "xdg-mime: $name is $expected" same "$(xdg-mime query filetype "$scenes/$name")" "$expected"
    done <<'EOF'
scene.x3d model/x3d+xml
scene.x3dz model/x3d+xml
scene.x3d.gz model/x3d+xml
UPPER.X3DZ model/x3d+xml
packed.x3d model/x3d+xml
x3d-without-extension model/x3d+xml
x3d-without-declaration model/x3d+xml
scene.x3dv model/x3d-vrml
UPPER.X3DV model/x3d-vrml
scene.x3dvz model/x3d-vrml
classic-without-extension model/x3d-vrml
scene.wrl model/vrml
scene.wrz model/vrml
page-without-extension text/html
notes.txt text/plain
notes.txt.gz application/gzip
EOF
    # The icon a file manager looks up first for each type is installed.
    for name in scene.x3d scene.x3dv scene.wrl; do
        icon=$(gio info -a standard::icon "$scenes/$name" | sed -n 's/^ *standard::icon: \([^,]*\).*/\1/p')
        check "$name's icon ${icon:-(none)} is installed at every size" has_icon_sizes mimetypes "$icon"
    done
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
metainfo)
    for program in pelorinpr brasswing; do
        metainfo=$share/metainfo/example.pelorin_x3d_tools.$program.metainfo.xml
        check "$program has its metainfo" test -f "$metainfo"
        [ -f "$metainfo" ] || continue
        # The one note left: the project's domain is under the reserved
        # .example, a top-level domain the validator does not know.
        check "$program's metainfo passes appstreamcli validate --pedantic" same \
            "$(appstreamcli validate --pedantic --no-net --no-color "$metainfo" 2>&1 |
                grep -E '^[EWIP]: ' | grep -v ": cid-maybe-not-rdns example\.pelorin_x3d_tools\.$program\$")" ""
        launchable=$(xmllint --xpath 'string(/component/launchable[@type="desktop-id"])' "$metainfo")
        check "$program's metainfo launches its desktop entry" same "$launchable" "$program.desktop"
        check "$program's metainfo names the release of the package's version" same \
            "$(xmllint --xpath 'string(/component/releases/release[1]/@version)' "$metainfo")" \
            "$(env -u DISPLAY "$prefix/bin/pelorinpr" --version | sed 's/^pelorinpr //')"
        check "$program's metainfo gives its icon" same \
            "$(xmllint --xpath 'string(/component/icon[@type="stock"])' "$metainfo")" \
            "$(sed -n 's/^Icon=//p' "$share/applications/$program.desktop" | head -n 1)"
    done
    # The types a software centre offers the previewer for are those it opens.
    check "the previewer's metainfo lists the types of its desktop entry" same \
        "$(xmllint --xpath '/component/provides/mediatype/text()' \
            "$share/metainfo/example.pelorin_x3d_tools.pelorinpr.metainfo.xml" | LC_ALL=C sort | paste -sd ';')" \
        "$(sed -n 's/^MimeType=//p' "$share/applications/pelorinpr.desktop" | tr ';' '\n' | sed '/^$/d' |
            LC_ALL=C sort | paste -sd ';')"
    # As a software centre's catalogue is composed from the installed tree:
    # each component with its desktop entry and icons found.
    check "the installed tree passes appstreamcli validate-tree" \
        appstreamcli validate-tree --no-net --no-color "$prefix"
    ;;
completion)
    # shellcheck source=completion_cases.sh
    source "$(dirname "$0")/completion_cases.sh"
    ;;
thumbnailer)
    # shellcheck source=thumbnailer_cases.sh
    source "$(dirname "$0")/thumbnailer_cases.sh"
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
