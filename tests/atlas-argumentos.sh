#!/usr/bin/env bash
# The atlas scripts without a scheduler or hosts: every bad argument gets one line on
# standard error, nothing on standard output and exit status 2; a task run by hand (as
# the scheduler runs it, with its task number in SLURM_ARRAY_TASK_ID) writes its shard,
# and atlas-unir.sh's verdicts hold: whole only when every shard of the plan is there
# and covers the plan's seeds, the missing shards named, a file cut short refused.
# Usage: atlas-argumentos.sh FOLDER_OF_MUNDO_SEMILLA FOLDER_OF_THE_SCRIPTS
set -euo pipefail
unset SLURM_ARRAY_TASK_ID SLURM_CPUS_PER_TASK SLURM_CPUS_ON_NODE  # as outside any job
semilla=$(cd "$1" && pwd)/mundo-semilla
scripts=$(cd "$2" && pwd)
trabajo=$(mktemp -d)
trap 'rm -rf "$trabajo"' EXIT
cd "$trabajo"
mkdir carpeta
touch maquinas.txt
fallos=0
pasadas=0

# Runs script $1 with the arguments that follow; sets estado, and fuera and errores to
# what it printed.
correr() {
  local script=$1
  shift
  estado=0
  "$scripts/$script" "$@" >fuera.txt 2>errores.txt </dev/null || estado=$?
  fuera=$(cat fuera.txt)
  errores=$(cat errores.txt)
}

fallo() {
  echo "FAILED: $1"
  fallos=$((fallos + 1))
}

# Case: a script, and its arguments, one of them bad: status 2, one line of error that
# names the script, nothing on standard output.
rechazado() {
  correr "$@"
  local lineas
  lineas=$(wc -l <errores.txt)
  if [ "$estado" -ne 2 ] || [ "$lineas" -ne 1 ] || [ -n "$fuera" ] ||
    [[ $errores != "${1%.sh}: "* ]]; then
    fallo "$(printf '%q ' "$@"): status $estado, $lineas lines: $errores"
  else
    pasadas=$((pasadas + 1))
  fi
}

# The same cases for every script, with its positional arguments in $2 and up.
rechazos_comunes() {
  local script=$1
  shift
  rechazado "$script" --trozos "$@"
  rechazado "$script" --trozos 0 "$@"
  rechazado "$script" --trozos 32769 "$@"
  rechazado "$script" --trozos -3 "$@"
  rechazado "$script" --trozos x "$@"
  rechazado "$script" --trozos=1e3 "$@"
  rechazado "$script" --trozos $'4\n5' "$@"
  rechazado "$script" --trozos 4 --trozos=4 "$@"
  rechazado "$script" --desde 0x10 "$@"
  rechazado "$script" --desde ' 5' "$@"
  rechazado "$script" --desde 10 --hasta 9 "$@"
  rechazado "$script" --hasta 2147483648 "$@"
  rechazado "$script" --hasta 99999999999999999999 "$@"
  rechazado "$script" --trozos 6 --desde 0 --hasta 4 "$@"
  rechazado "$script" --programa= "$@"
  rechazado "$script" --tabla "$@"
  rechazado "$script" -x "$@"
  rechazado "$script" "$@" sobra
}

rechazos_comunes atlas-slurm.sh carpeta
rechazado atlas-slurm.sh
rechazado atlas-slurm.sh carpeta  # not a task of an array
SLURM_ARRAY_TASK_ID=4 rechazado atlas-slurm.sh --trozos 4 carpeta
SLURM_ARRAY_TASK_ID=-1 rechazado atlas-slurm.sh --trozos 4 carpeta
SLURM_ARRAY_TASK_ID=uno rechazado atlas-slurm.sh carpeta
SLURM_ARRAY_TASK_ID=0 rechazado atlas-slurm.sh ''
rechazos_comunes atlas-unir.sh carpeta
rechazado atlas-unir.sh
rechazado atlas-unir.sh no-hay
rechazos_comunes atlas-parallel.sh maquinas.txt carpeta
rechazado atlas-parallel.sh carpeta
rechazado atlas-parallel.sh no-hay.txt carpeta
rechazado atlas-parallel.sh --programa 'mundo semilla' maquinas.txt carpeta
rechazado atlas-parallel.sh --programa '$(touch tocado)' maquinas.txt carpeta
rechazado atlas-parallel.sh --programa "mundo-semilla;touch tocado" maquinas.txt carpeta
[ ! -e tocado ] || fallo "a program name ran as a command"
echo "bad arguments: $pasadas cases refused with one line"

# Tasks 0 to 2 of a plan of three shards of 0 to 2999, run by hand. --trozos 03 is
# three, read as decimal; 010 would be eight if read as octal, so task 9 of it would
# be refused.
plan=(--trozos 03 --desde 0 --hasta 2999 --programa "$semilla")
for tarea in 0 1 2; do
  SLURM_ARRAY_TASK_ID=$tarea correr atlas-slurm.sh "${plan[@]}" trozos
  [ "$estado" -eq 0 ] || fallo "task $tarea: status $estado: $errores"
done
SLURM_ARRAY_TASK_ID=9 correr atlas-slurm.sh --trozos 010 --desde 0 --hasta 9 --programa "$semilla" diez
[ -f diez/trozo-0000000009-0000000009.tsv ] || fallo "--trozos 010 is not ten shards: $errores"
ls -a trozos >listado.txt
if ! diff - listado.txt <<EOF; then
.
..
trozo-0000000000-0000000999.tsv
trozo-0000001000-0000001999.tsv
trozo-0000002000-0000002999.tsv
EOF
  fallo "the tasks did not leave their shards alone"
fi
SLURM_ARRAY_TASK_ID=1 correr atlas-slurm.sh "${plan[@]}" trozos
[[ $fuera == *"shard 1 of 3 (seeds 1000 to 1999 and 2147484648 to 2147485647) is already in"* ]] ||
  fallo "a task computed its shard again: $fuera"

# Whole: the merge is the direct survey of the seeds and their partners.
"$semilla" --resumen 0 2999 --parejas >directo.tsv
correr atlas-unir.sh "${plan[@]}" trozos
[ "$estado" -eq 0 ] && [ -z "$errores" ] || fallo "the whole plan: status $estado: $errores"
cmp trozos/atlas.tsv directo.tsv || fallo "the merge differs from the direct survey"

# A shard missing: named, merged without it into atlas-parcial.tsv, status 1.
mv trozos/trozo-0000001000-0000001999.tsv aparte.tsv
rm trozos/atlas.tsv
correr atlas-unir.sh "${plan[@]}" trozos
[ "$estado" -eq 1 ] || fallo "a shard missing: status $estado"
[[ $errores == *"atlas-unir: shard 1 of 3 is missing: seeds 1000 to 1999 and 2147484648 to 2147485647"* ]] ||
  fallo "a shard missing is not named: $errores"
[ ! -e trozos/atlas.tsv ] && [ -f trozos/atlas-parcial.tsv ] || fallo "a part was taken for the whole"
"$semilla" --unir trozos/trozo-0000000000-0000000999.tsv trozos/trozo-0000002000-0000002999.tsv \
  >resto.tsv 2>/dev/null
cmp trozos/atlas-parcial.tsv resto.tsv || fallo "the part is not the merge of the shards there"

# Shards of another plan beside them are said and left out.
cp aparte.tsv trozos/trozo-0000001000-0000001499.tsv
correr atlas-unir.sh "${plan[@]}" trozos
[[ $errores == *"1 shard files in trozos are not of this plan"* ]] || fallo "a foreign shard is not said: $errores"
rm trozos/trozo-0000001000-0000001499.tsv

# A file under a shard's name that covers other seeds: every name there, still not whole.
"$semilla" --resumen 1000 1999 >trozos/trozo-0000001000-0000001999.tsv
correr atlas-unir.sh "${plan[@]}" trozos
[ "$estado" -eq 1 ] && [ ! -e trozos/atlas.tsv ] || fallo "a shard without partners was taken for whole: $estado"
[[ $errores == *"the shards do not cover the plan's seeds"* ]] || fallo "the wrong cover is not said: $errores"

# A shard cut short: refused by mundo-semilla, status 2, no merge written.
head -c 200 aparte.tsv >trozos/trozo-0000001000-0000001999.tsv
rm -f trozos/atlas-parcial.tsv
correr atlas-unir.sh "${plan[@]}" trozos
[ "$estado" -eq 2 ] || fallo "a shard cut short: status $estado"
[[ $errores == *"mundo-semilla: "*"trozo-0000001000-0000001999.tsv"* ]] || fallo "the cut shard is not named: $errores"
[ ! -e trozos/atlas.tsv ] && [ ! -e trozos/atlas-parcial.tsv ] || fallo "a merge was written from a cut shard"
[ -z "$(find trozos -name '.*' -type f)" ] || fallo "temporary files are left"
echo "a task by hand writes its shard; the merge is whole only with every shard of the plan"

# The default plan: 128 shards of the whole lower half.
correr atlas-unir.sh --programa "$semilla" carpeta
[ "$estado" -eq 1 ] || fallo "an empty folder: status $estado"
[[ $errores == "atlas-unir: shards 0 to 127 of 128 are missing: seeds 0 to 2147483647 and 2147483648 to 4294967295"* ]] ||
  fallo "the default plan: $errores"
echo "the default plan is 128 shards of every seed"

# The whole space: the lower half and its partners meet, and the merge writes them as
# one range. Surveying it takes minutes, so a stand-in program merges two empty shards of
# it into the atlas of every seed that the project ships.
atlas=$scripts/../docs/atlas.tsv
printf '#!/bin/sh\n[ "$1" = --unir ] && exec cat %q\nexit 2\n' "$atlas" >todas.sh
chmod +x todas.sh
mkdir todas
touch todas/trozo-0000000000-1073741823.tsv todas/trozo-1073741824-2147483647.tsv
correr atlas-unir.sh --trozos 2 --programa "$trabajo/todas.sh" todas
[ "$estado" -eq 0 ] && [ -z "$errores" ] || fallo "the whole space: status $estado: $errores"
cmp todas/atlas.tsv "$atlas" || fallo "the whole space's merge is not what the program gave"
echo "a plan of every seed is whole when its shards are"

if [ "$fallos" -gt 0 ]; then
  echo "$fallos checks failed"
  exit 1
fi
