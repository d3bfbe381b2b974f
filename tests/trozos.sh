#!/usr/bin/env bash
# Shards of positions of the cycle on this machine alone: `mundo-atlas parallel` with `:`
# as its one host (GNU parallel's name for local jobs, no ssh) runs
# `mundo-semilla --resumen ... --posiciones` per shard in a scratch folder, brings each
# back, and the merge must equal the survey of those positions in one run. Shards of seeds
# by number must merge into `--resumen` of their whole range too. Exit status 77 (skipped) without parallel.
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

# Four shards of 300 positions, 0 to 1199, run by four local jobs instead of over ssh.
echo : >maquinas.txt
bash "$scripts/mundo-atlas" parallel --trozos 4 --desde 0 --hasta 1199 --remoto "$trabajo/remoto" \
  maquinas.txt trozos
[ ! -e remoto ] || { echo "the scratch folder is left"; exit 1; }
mundo-semilla --resumen 0 1199 --posiciones >posiciones.tsv
iguales trozos/atlas.tsv posiciones.tsv
echo "the merged shards of positions equal the survey of all of them"
mundo-semilla --resumen 0 1199 >abajo.tsv

seq 0 3 | parallel --will-cite -j 4 \
  'mundo-semilla --resumen $(({}*300)) $(({}*300+299)) > llano_{}.tsv'
mundo-semilla --unir llano_*.tsv >llano.tsv
iguales llano.tsv abajo.tsv
echo "the merged shards equal the survey of the whole range"
