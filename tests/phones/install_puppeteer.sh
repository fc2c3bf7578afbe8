#!/bin/sh
# puppeteer-core as package-lock.json beside this script pins it, into NODE_DIR, once per change
# of the lock; it never downloads a browser (Debian's chromium is the one driven). For the phone
# tests and the press-to-screen benchmark.
#   install_puppeteer.sh NODE_DIR
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
NODE_DIR=$1
mkdir -p "$NODE_DIR" || exit 1
if ! cmp -s "$HERE/package-lock.json" "$NODE_DIR/package-lock.json" || [ ! -d "$NODE_DIR/node_modules" ]; then
    cp "$HERE/package.json" "$HERE/package-lock.json" "$NODE_DIR/" || exit 1
    (cd "$NODE_DIR" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error) || {
        rm -f "$NODE_DIR/package-lock.json"
        echo "FAIL: npm ci did not install puppeteer-core"
        exit 1
    }
fi
exit 0
