#!/usr/bin/env bash
# How much CPU Chromium spends, all its processes together, on numra's page
# while numra animates and while it waits at its prompt (web_page_cpu.js).
# Needs the browser build (build/web) and tests/web's node modules
# (cd tests/web && npm ci). SITE_DIR=folder measures another site.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
export SITE_DIR="${SITE_DIR:-$here/build/web/site}"
[ -f "$SITE_DIR/numra.wasm" ] || { echo "no browser build in $SITE_DIR"; exit 1; }
NODE_PATH="$here/tests/web/node_modules" exec node "$here/bench/web_page_cpu.js"
