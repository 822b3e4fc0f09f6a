#!/usr/bin/env bash
# Installs X_ITE, the X3D browser the player component runs, from npm into
# DEST/node_modules/x_ite. Nothing is fetched at run time. Safe to run again:
# npm runs only when the installed version differs from the pinned one.
set -euo pipefail
dest=${1:?usage: install.sh DEST}
version=15.0.1

installed=$(node -p "require('$dest/node_modules/x_ite/package.json').version" 2>/dev/null || true)
if [[ "$installed" != "$version" ]]; then
  mkdir -p "$dest"
  [[ -f "$dest/package.json" ]] || printf '{ "name": "pelorin-player-runtime", "private": true }\n' > "$dest/package.json"
  npm install --prefix "$dest" --no-audit --no-fund --save-exact "x_ite@$version" >/dev/null
fi
test -f "$dest/node_modules/x_ite/dist/x_ite.min.js"
