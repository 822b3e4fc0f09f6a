#!/bin/bash
# Installs what tools/runtime-proof/prove-swf needs into DEST:
#   DEST/node_modules/   the Flash runtime for the page, the browser driver,
#                        the literal parser and the line differ, pinned
#   DEST/probe.swf       the probe, built with the compiler front end in COMPILER
# and Debian's chromium when it is missing. Running it again is cheap: npm runs
# only when a pinned version is missing, the probe is rebuilt only when its
# sources or the compiler's stubs changed.
set -euo pipefail

PACKAGES=(
    @ruffle-rs/ruffle@0.6.0
    playwright-core@1.66.0
    acorn@8.19.2
    diff@9.0.0
)

if [ $# -ne 2 ] || [ -z "$1" ] || [ -z "$2" ]; then
    echo "usage: $0 DEST COMPILER" >&2
    exit 2
fi

here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
mkdir -p -- "$1"
dest=$(cd -- "$1" && pwd)
compiler=$(cd -- "$2" && pwd)

say() { printf 'runtime-proof install: %s\n' "$*"; }

work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT

if [ ! -x /usr/bin/chromium ]; then
    say "installing chromium"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends chromium
fi

installed_version() { # NAME
    node -e 'try { console.log(require(process.argv[1]).version) } catch { }' \
        "$dest/node_modules/$1/package.json"
}
missing_packages() { # the pinned NAME@VERSION entries not installed at their version
    local package
    for package in "${PACKAGES[@]}"; do
        [ "$(installed_version "${package%@*}")" = "${package##*@}" ] || echo "$package"
    done
}
mapfile -t missing < <(missing_packages)
if ((${#missing[@]})); then
    say "installing ${missing[*]} into $dest"
    npm install --prefix "$dest" --save-exact --no-audit --no-fund --loglevel=error "${PACKAGES[@]}"
    mapfile -t missing < <(missing_packages)
    if ((${#missing[@]})); then
        say "npm did not leave ${missing[*]} in $dest" >&2
        exit 1
    fi
fi

frontend=$compiler/frontend
probe_hash=$(
    {
        cat "$frontend/flash-stubs.swc.sha256"
        cd "$here/probe" && find . -type f -name '*.as' -print0 | LC_ALL=C sort -z | xargs -0 sha256sum
    } | sha256sum | cut -d' ' -f1
)
if [ ! -f "$dest/probe.swf" ] || [ "$(cat "$dest/probe.swf.sha256" 2>/dev/null)" != "$probe_hash" ]; then
    say "building probe.swf"
    cp -R -- "$here/probe/stubs" "$work/stubs"
    cp -- "$here/probe/RuntimeProbe.as" "$frontend/flash-stubs.swc" "$work/"
    # The probe's flash.* stubs stay external like the compiler's own: the
    # SWF must use the runtime's classes. Relative paths: the compiler splits
    # command-line paths at commas.
    (cd "$work" && LC_ALL=C.UTF-8 java -Xmx1g -Djava.awt.headless=true \
        "-Droyalelib=$frontend/stubs-build" \
        -jar "$compiler/node_modules/@apache-royale/royale-js/royale-asjs/lib/compc.jar" \
        -external-library-path+=flash-stubs.swc \
        -source-path=stubs -include-sources=stubs -output=probe-stubs.swc)
    (cd "$work" && "$compiler/bin/mxmlc" -target-player=10 -external-library-path+=probe-stubs.swc RuntimeProbe.as)
    install -m 644 -- "$work/RuntimeProbe.swf" "$dest/probe.swf.new.$$"
    mv -f -- "$dest/probe.swf.new.$$" "$dest/probe.swf"
    printf '%s\n' "$probe_hash" >"$dest/probe.swf.sha256"
fi
say "ready: $dest"
