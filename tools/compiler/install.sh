#!/bin/bash
# Installs the SWF compiler and our mxmlc front end into DEST:
#   DEST/bin/mxmlc, DEST/bin/swfdump    front end and SWF dump tool
#   DEST/bin/mxmlc-warm                 client of the per-user compile server
#   DEST/bin/mxmlc-native               compiles the converter's sources without the compiler
#   DEST/bin/mxmlc-class-name           the class name the converter gives a file name
#   DEST/frontend/                      compiler configuration and flash-stubs.swc
#   DEST/frontend/server/               the compile server
#   DEST/node_modules/                  the compiler package from npm
# Safe to run again: what is already in place is kept.
set -euo pipefail

ROYALE_PACKAGE=@apache-royale/royale-js
ROYALE_VERSION=0.9.12

if [ $# -ne 1 ] || [ -z "$1" ]; then
    echo "usage: $0 DEST" >&2
    exit 2
fi

here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
mkdir -p -- "$1"
dest=$(cd -- "$1" && pwd)
royale=$dest/node_modules/$ROYALE_PACKAGE

say() { printf 'install.sh: %s\n' "$*"; }

work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT

if ! command -v java >/dev/null 2>&1; then
    say "installing a Java runtime"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends default-jre-headless
fi

installed_version() {
    [ -f "$royale/royale-asjs/lib/mxmlc.jar" ] && [ -f "$royale/royale-asjs/lib/compc.jar" ] || return 0
    grep -m1 '"version"' "$royale/package.json" 2>/dev/null | sed 's/.*"version": *"\([^"]*\)".*/\1/' || true
}

if [ "$(installed_version)" != "$ROYALE_VERSION" ]; then
    command -v npm >/dev/null 2>&1 || { say "npm is missing" >&2; exit 1; }
    say "installing $ROYALE_PACKAGE@$ROYALE_VERSION into $dest"
    # npm would call a half-installed copy of the right version up to date.
    rm -rf -- "$royale"
    npm install --prefix "$dest" --no-audit --no-fund --loglevel=error \
        "$ROYALE_PACKAGE@$ROYALE_VERSION"
    if [ "$(installed_version)" != "$ROYALE_VERSION" ]; then
        say "npm did not leave $ROYALE_PACKAGE@$ROYALE_VERSION in $royale" >&2
        exit 1
    fi
fi

# Copy then rename, so a compile running meanwhile never reads a half-written file.
put() { # MODE SOURCE TARGET
    install -D -m "$1" -- "$2" "$3.new.$$"
    mv -f -- "$3.new.$$" "$3"
}
put 644 "$here/config/frontend/royale-config.xml" "$dest/frontend/royale-config.xml"
put 644 "$here/config/stubs-build/royale-config.xml" "$dest/frontend/stubs-build/royale-config.xml"

stubs_hash=$(
    {
        echo "$ROYALE_VERSION"
        cat "$here/config/stubs-build/royale-config.xml"
        cd "$here/stubs" && find . -type f -name '*.as' -print0 | LC_ALL=C sort -z | xargs -0 sha256sum
    } | sha256sum | cut -d' ' -f1
)
swc=$dest/frontend/flash-stubs.swc
if [ ! -f "$swc" ] || [ "$(cat "$swc.sha256" 2>/dev/null)" != "$stubs_hash" ]; then
    say "building flash-stubs.swc"
    cp -R -- "$here/stubs" "$work/stubs"
    # Relative paths: the compiler splits command-line paths at commas.
    (cd "$work" && LC_ALL=C.UTF-8 java -Xmx1g -Djava.awt.headless=true \
        "-Droyalelib=$dest/frontend/stubs-build" \
        -jar "$royale/royale-asjs/lib/compc.jar" \
        -source-path=stubs -include-sources=stubs -output=flash-stubs.swc)
    put 644 "$work/flash-stubs.swc" "$swc"
    printf '%s\n' "$stubs_hash" >"$swc.sha256"
fi

# The compile server and its client, rebuilt when their sources or the compilers changed.
if ! command -v javac >/dev/null 2>&1; then
    say "installing a Java compiler"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends default-jdk-headless
fi
command -v g++ >/dev/null 2>&1 || { say "g++ is missing (Debian package build-essential)" >&2; exit 1; }
warm_hash=$(
    {
        echo "$ROYALE_VERSION"
        javac -version 2>&1
        g++ --version | head -n1
        cd "$here" && find server client -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum
    } | sha256sum | cut -d' ' -f1
)
warm_stamp=$dest/frontend/server/build.sha256
if [ ! -x "$dest/bin/mxmlc-warm" ] || [ ! -f "$dest/frontend/server/compile-server.jar" ] ||
    [ "$(cat "$warm_stamp" 2>/dev/null)" != "$warm_hash" ]; then
    say "building the compile server and its client"
    javac -Werror -Xlint:all --release 17 -cp "$royale/royale-asjs/lib/mxmlc.jar" \
        -d "$work/server" "$here"/server/*.java
    jar --create --file "$work/compile-server.jar" -C "$work/server" .
    g++ -std=c++20 -O2 -Wall -Wextra -Wpedantic -Werror -o "$work/mxmlc-warm" "$here"/client/*.cpp
    put 644 "$work/compile-server.jar" "$dest/frontend/server/compile-server.jar"
    put 755 "$work/mxmlc-warm" "$dest/bin/mxmlc-warm"
    printf '%s\n' "$warm_hash" >"$warm_stamp.new.$$"
    mv -f -- "$warm_stamp.new.$$" "$warm_stamp"
fi

# The native path and the list of names the compiler's libraries define at
# the top level, which it leaves to the compiler as class names.
root=$(cd -- "$here/../.." && pwd)
# The converter's lists of names a class may not take, which both programs build in.
name_rule_headers=("$root"/converter/translation/{reserved_words,runtime_names,compiler_library_names}.h)
native_hash=$(
    {
        g++ --version | head -n1
        cd "$here" && find native -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum
        cat "${name_rule_headers[@]}"
    } | sha256sum | cut -d' ' -f1
)
native_stamp=$dest/frontend/native.sha256
if [ ! -x "$dest/bin/mxmlc-native" ] || [ "$(cat "$native_stamp" 2>/dev/null)" != "$native_hash" ]; then
    say "building the native path"
    # Linked with the C++ run-time inside: loading it would be a good part of a small compile.
    g++ -std=c++20 -O2 -Wall -Wextra -Wpedantic -Werror -pthread -static-libstdc++ -static-libgcc -iquote "$root" \
        -o "$work/mxmlc-native" "$here"/native/*.cpp -lz -ldeflate
    put 755 "$work/mxmlc-native" "$dest/bin/mxmlc-native"
    printf '%s\n' "$native_hash" >"$native_stamp.new.$$"
    mv -f -- "$native_stamp.new.$$" "$native_stamp"
fi
# The converter's rule for class names, which the compiler needs when a file
# name is no identifier: the source is compiled under the class's name.
class_name_sources=("$here/class_name/main.cpp" "$root/converter/pipeline/class_name.cpp")
class_name_hash=$(
    {
        g++ --version | head -n1
        pkg-config --modversion icu-uc
        cat "${class_name_sources[@]}" "$root/converter/pipeline/class_name.h" "${name_rule_headers[@]}"
    } | sha256sum | cut -d' ' -f1
)
class_name_stamp=$dest/frontend/class-name.sha256
if [ ! -x "$dest/bin/mxmlc-class-name" ] || [ "$(cat "$class_name_stamp" 2>/dev/null)" != "$class_name_hash" ]; then
    say "building the class namer"
    # shellcheck disable=SC2046 # pkg-config prints separate options
    g++ -std=c++20 -O2 -Wall -Wextra -Wpedantic -Werror -iquote "$root" \
        -o "$work/mxmlc-class-name" "${class_name_sources[@]}" $(pkg-config --cflags --libs icu-uc)
    put 755 "$work/mxmlc-class-name" "$dest/bin/mxmlc-class-name"
    printf '%s\n' "$class_name_hash" >"$class_name_stamp.new.$$"
    mv -f -- "$class_name_stamp.new.$$" "$class_name_stamp"
fi
mkdir "$work/catalog"
(cd "$work/catalog" && jar xf "$royale/royale-asjs/frameworks/libs/player/11.7/playerglobal.swc" catalog.xml)
sed -n 's/.*<def id="\([^":]*\)".*/\1/p' "$work/catalog/catalog.xml" | LC_ALL=C sort -u >"$work/library-names"
[ -s "$work/library-names" ] || { say "no top-level names in playerglobal.swc" >&2; exit 1; }
put 644 "$work/library-names" "$dest/frontend/library-names"

put 755 "$here/mxmlc" "$dest/bin/mxmlc"
put 755 "$here/swfdump" "$dest/bin/swfdump"

# Prove the installed front end compiles the smallest scene the converter
# writes, natively and through the compiler.
mkdir "$work/check"
printf '%s\n' 'package {' 'import flash.display.Sprite;' 'public class check extends Sprite {' \
    'public function check(){}' 'public var scene:Object = {' '};' '}}' >"$work/check/check.as"
for native in 1 0; do
    rm -f "$work/check/check.swf"
    if ! (cd "$work/check" && MXMLC_NATIVE=$native "$dest/bin/mxmlc" -target-player=10 check.as >"$work/check/log" 2>&1) ||
        [ ! -s "$work/check/check.swf" ]; then
        cat "$work/check/log" >&2
        say "the installed front end failed to compile a test source (MXMLC_NATIVE=$native)" >&2
        exit 1
    fi
done
say "front end ready: $dest/bin/mxmlc"
