#!/usr/bin/env bash
# The README's shard recipe, run for real on this machine: GNU parallel runs the same
# `mundo-semilla --resumen ... --parejas` line per shard of the lower half, and `--unir`
# of the shards must equal the survey of those seeds and of their partners 2^31 above.
# Shards without --parejas must merge into `--resumen` of their whole range too.
# Exit status 77 (skipped) without parallel.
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

iguales() {
  if ! cmp "$1" "$2"; then
    diff "$1" "$2" || true
    exit 1
  fi
}

# Four shards of 300 seeds, 0 to 1199, run by four local jobs instead of over ssh: the
# recipe's command with 300 in place of 16777216.
seq 0 3 | parallel --will-cite -j 4 \
  'mundo-semilla --resumen $(({}*300)) $(({}*300+299)) --parejas > trozo_{}.tsv'
mundo-semilla --unir trozo_*.tsv >todo.tsv
mundo-semilla --resumen 0 1199 >abajo.tsv
mundo-semilla --resumen 2147483648 2147484847 >arriba.tsv
mundo-semilla --unir abajo.tsv arriba.tsv >mitades.tsv 2>/dev/null  # a gap, said on stderr
iguales todo.tsv mitades.tsv
echo "the merged shards of the lower half equal the survey of both halves"

seq 0 3 | parallel --will-cite -j 4 \
  'mundo-semilla --resumen $(({}*300)) $(({}*300+299)) > llano_{}.tsv'
mundo-semilla --unir llano_*.tsv >llano.tsv
iguales llano.tsv abajo.tsv
echo "the merged shards equal the survey of the whole range"
