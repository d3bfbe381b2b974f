#!/usr/bin/env bash
# The README's shard recipe, run for real on this machine: GNU parallel runs the same
# `mundo-semilla --resumen` line per shard, and `--unir` of the shards must equal
# `--resumen` of the whole range. Exit status 77 (skipped) without parallel.
# Usage: trozos.sh FOLDER_OF_MUNDO_SEMILLA
set -euo pipefail
if ! command -v parallel >/dev/null 2>&1; then
  echo "GNU parallel is not installed: skipped"
  exit 77
fi
export PATH="$1:$PATH"  # a bare mundo-semilla, as on every host of the recipe
trabajo=$(mktemp -d)
trap 'rm -rf "$trabajo"' EXIT
cd "$trabajo"

# Four shards of 300 seeds, 0 to 1199, run by four local jobs instead of over ssh.
seq 0 3 | parallel --will-cite -j 4 \
  'mundo-semilla --resumen $(({}*300)) $(({}*300+299)) > trozo_{}.tsv'
ls trozo_*.tsv
mundo-semilla --unir trozo_*.tsv >todo.tsv
mundo-semilla --resumen 0 1199 >entero.tsv
if ! cmp todo.tsv entero.tsv; then
  diff todo.tsv entero.tsv || true
  exit 1
fi
echo "the merged shards equal the survey of the whole range"
