#!/usr/bin/env bash
# Shards of the lower half on this machine alone: `mundo-atlas parallel` with `:` as its
# one host (GNU parallel's name for local jobs, no ssh) runs
# `mundo-semilla --resumen ... --parejas` per shard in a scratch folder, brings each back,
# and the merge must equal the survey of those seeds and of their partners 2^31 above. Shards without --parejas must merge
# into `--resumen` of their whole range too. Exit status 77 (skipped) without parallel.
# Usage: trozos.sh FOLDER_OF_MUNDO_SEMILLA FOLDER_OF_THE_SCRIPTS
set -euo pipefail
if ! command -v parallel >/dev/null 2>&1; then
  echo "GNU parallel is not installed: skipped"
  exit 77
fi
PATH="$(cd "$1" && pwd):$PATH"  # a bare mundo-semilla, as on every host
export PATH
scripts=$(cd "$2" && pwd)
trabajo=$(mktemp -d)
trap 'rm -rf "$trabajo"' EXIT
cd "$trabajo"

iguales() {
  if ! cmp "$1" "$2"; then
    diff "$1" "$2" || true
    exit 1
  fi
}

# Four shards of 300 seeds, 0 to 1199, run by four local jobs instead of over ssh.
echo : >maquinas.txt
bash "$scripts/mundo-atlas" parallel --trozos 4 --desde 0 --hasta 1199 --remoto "$trabajo/remoto" \
  maquinas.txt trozos
[ ! -e remoto ] || { echo "the scratch folder is left"; exit 1; }
mundo-semilla --resumen 0 1199 >abajo.tsv
mundo-semilla --resumen 2147483648 2147484847 >arriba.tsv
mundo-semilla --unir abajo.tsv arriba.tsv >mitades.tsv 2>/dev/null  # a gap, said on stderr
iguales trozos/atlas.tsv mitades.tsv
echo "the merged shards of the lower half equal the survey of both halves"

seq 0 3 | parallel --will-cite -j 4 \
  'mundo-semilla --resumen $(({}*300)) $(({}*300+299)) > llano_{}.tsv'
mundo-semilla --unir llano_*.tsv >llano.tsv
iguales llano.tsv abajo.tsv
echo "the merged shards equal the survey of the whole range"
