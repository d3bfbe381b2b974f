#!/usr/bin/env bash
# Runs one file of the page's tests in Debian's Chromium: correr.sh FILE MUNDO_SEMILLA.
# Exits 77, which CTest reports as skipped, when node, the browser or the folder's
# packages (npm ci) are missing.
set -u
carpeta=$(cd "$(dirname "$0")" && pwd)
if ! command -v node >/dev/null 2>&1; then
  echo "node is not installed: the page's tests in the browser are skipped"
  exit 77
fi
chromium=${MUNDO_CHROMIUM:-$(command -v chromium || echo /usr/bin/chromium)}
if [ ! -x "$chromium" ]; then
  echo "chromium is not installed: the page's tests in the browser are skipped"
  exit 77
fi
if [ ! -d "$carpeta/node_modules/puppeteer-core" ] || [ ! -d "$carpeta/node_modules/axe-core" ]; then
  echo "the test packages are not installed: run 'npm ci' in $carpeta; skipped"
  exit 77
fi
export MUNDO_SEMILLA=$2 MUNDO_CHROMIUM=$chromium
cd "$carpeta" && exec node --test --test-reporter=tap "$1"
