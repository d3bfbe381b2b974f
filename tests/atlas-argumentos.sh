#!/usr/bin/env bash
# mundo-atlas without a scheduler or hosts: every bad argument gets one line on standard
# error, nothing on standard output and exit status 2, and every command answers --help;
# tasks run by hand (their index as an argument, or as each scheduler gives it) write
# their shards, to the folder or to standard output; the merge's verdicts hold (whole only
# when every shard of the plan and version is there and covers the plan's positions, the
# missing shards named, a shard of another plan or version named and left out, a file cut
# short a failure); a task killed outright leaves a temporary file that the status and
# the merge call stale and the next task replaces; the program's default threads are the
# CPUs the process may use.
# Usage: atlas-argumentos.sh FOLDER_OF_MUNDO_SEMILLA FOLDER_OF_THE_SCRIPTS
set -euo pipefail
# as outside any job
unset SLURM_ARRAY_TASK_ID SLURM_CPUS_PER_TASK JOB_COMPLETION_INDEX AWS_BATCH_JOB_ARRAY_INDEX
semilla=$(cd "$1" && pwd)/mundo-semilla
scripts=$(cd "$2" && pwd)
trabajo=$(mktemp -d)
hijos=()  # processes started in the background, ended by their id
terminar() {
  local pid
  for pid in "${hijos[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  rm -rf "$trabajo"
}
trap terminar EXIT
cd "$trabajo"
mkdir carpeta
touch maquinas.txt
fallos=0
pasadas=0

# Runs mundo-atlas with the arguments given; sets estado, and fuera and errores to what
# it printed.
correr() {
  estado=0
  "$scripts/mundo-atlas" "$@" >fuera.txt 2>errores.txt </dev/null || estado=$?
  fuera=$(cat fuera.txt)
  errores=$(cat errores.txt)
}

fallo() {
  echo "FAILED: $1"
  fallos=$((fallos + 1))
}

# Case: arguments, one of them bad: status 2, one line of error that names the script,
# nothing on standard output.
rechazado() {
  correr "$@"
  local lineas
  lineas=$(wc -l <errores.txt)
  if [ "$estado" -ne 2 ] || [ "$lineas" -ne 1 ] || [ -n "$fuera" ] ||
    [[ $errores != "mundo-atlas: "* ]]; then
    fallo "$(printf '%q ' "$@"): status $estado, $lineas lines: $errores"
  else
    pasadas=$((pasadas + 1))
  fi
}

# The plan's cases for every command that takes a plan, with its positionals in $2 and up.
rechazos_del_plan() {
  local orden=$1
  shift
  local caso
  for caso in '--trozos' '--trozos 0' '--trozos 32769' '--trozos -3' '--trozos x' \
    '--trozos=1e3' '--trozos 4 --trozos=4' '--desde 0x10' '--desde 10 --hasta 9' \
    '--hasta 2147483648' '--hasta 99999999999999999999' '--trozos 6 --desde 0 --hasta 4' \
    '--programa=' '--tabla' '-x' "--programa $trabajo/no-hay"; do
    # shellcheck disable=SC2086  # each case is words
    rechazado "$orden" $caso "$@"
  done
  rechazado "$orden" --trozos $'4\n5' "$@"
  rechazado "$orden" --desde ' 5' "$@"
  rechazado "$orden" "$@" sobra otra
}

rechazado
rechazado nada carpeta
rechazos_del_plan plan carpeta
rechazado plan
rechazado plan --hilos 2 carpeta  # not a plan option
rechazos_del_plan enviar carpeta
rechazado enviar --programa "$semilla" -s 0 carpeta
rechazado enviar --programa "$semilla" --avance 0 carpeta
rechazado enviar --programa "$semilla" carpeta -- --array=0-3
rechazado enviar --programa "$semilla" carpeta -- --dependency=afterok:1
rechazos_del_plan parallel maquinas.txt carpeta
rechazado parallel carpeta
rechazado parallel no-hay.txt carpeta
rechazado parallel --programa 'mundo semilla' maquinas.txt carpeta
rechazado parallel --programa '$(touch tocado)' maquinas.txt carpeta
rechazado parallel --programa "mundo-semilla;touch tocado" maquinas.txt carpeta
rechazado parallel --remoto 'a b' --programa "$semilla" maquinas.txt carpeta
[ ! -e tocado ] || fallo "a program name ran as a command"
rechazado tarea carpeta 0  # no plan there
rechazado tarea --trozos 3 --programa "$semilla" - # no index
rechazado tarea --trozos 3 --programa "$semilla" - 3
rechazado tarea --trozos 3 --programa "$semilla" - -1
rechazado tarea --trozos 3 --programa "$semilla" - uno
rechazado tarea --hilos 0 --programa "$semilla" - 0
JOB_COMPLETION_INDEX=x rechazado tarea --programa "$semilla" -
# Numbers of 19 digits, past what the shell's arithmetic holds, as an index and a bound.
rechazado tarea --trozos 3 --programa "$semilla" - 9999999999999999999
[[ $errores == *"INDEX 9999999999999999999 is too large"* ]] || fallo "a 19-digit index: $errores"
SLURM_ARRAY_TASK_ID=9999999999999999999 rechazado tarea --trozos 3 --programa "$semilla" -
[[ $errores == *"SLURM_ARRAY_TASK_ID 9999999999999999999 is too large"* ]] ||
  fallo "a 19-digit Slurm index: $errores"
rechazado plan --hasta 9999999999999999999 carpeta
[[ $errores == *"--hasta 9999999999999999999 is too large"* ]] || fallo "a 19-digit bound: $errores"
rechazado tarea ''
rechazado unir
rechazado unir no-hay
rechazado unir carpeta  # no plan
rechazado unir --trozos 3 carpeta
rechazado estado carpeta
rechazado estado --programa "$semilla" carpeta
echo "bad arguments: $pasadas cases refused with one line"

for orden in '' plan enviar tarea unir estado parallel; do
  for opcion in --help -h; do
    # shellcheck disable=SC2086  # no command is no word
    correr $orden "$opcion"
    [ "$estado" -eq 0 ] && [ -z "$errores" ] && [[ $fuera == 'Usage: mundo-atlas COMMAND'* ]] &&
      [[ $fuera == *'Exit status: 0 done; 1 shards are missing'* ]] ||
      fallo "mundo-atlas $orden $opcion: status $estado: $errores"
  done
done
echo "every command answers --help and -h with the usage and the exit statuses"

# A plan of three shards of 0 to 2999, its tasks run by hand: the index as an argument,
# from Slurm with an offset, from an indexed job, from a batch array. --trozos 03 is
# three, read as decimal.
correr plan --trozos 03 --desde 0 --hasta 2999 --programa "$semilla" trozos
[ "$estado" -eq 0 ] || fallo "the plan: status $estado: $errores"
id=$(grep -o 'trozo-[0-9a-f]*-' fuera.txt)
correr plan trozos
[ "$estado" -eq 0 ] && [[ $fuera == *"3 shards of positions 0 to 2999 of the cycle, 6000 seeds"* ]] ||
  fallo "the plan read again: $errores"
rechazado plan --trozos 4 trozos  # another plan in the same folder
# A folder of an earlier plan, of seeds of the lower half: refused by every command that
# reads it, never taken for positions.
mkdir viejo
printf 'trozos\t3\ndesde\t0\nhasta\t2999\nprograma\t%s\nversion\t%s\n' "$semilla" \
  "$("$semilla" --version | head -n 1)" >viejo/plan.tsv
for orden in 'plan viejo' 'estado viejo' 'unir viejo' 'tarea viejo 0'; do
  # shellcheck disable=SC2086  # the command and its arguments, as words
  rechazado $orden
  [[ $errores == *"viejo/plan.tsv is a plan of seeds of the lower half, which an earlier mundo-atlas made"* ]] ||
    fallo "an earlier plan read by $orden: $errores"
done
correr tarea trozos 0
[ "$estado" -eq 0 ] || fallo "task 0: status $estado: $errores"
SLURM_ARRAY_TASK_ID=0 correr tarea --desplazamiento 1 trozos
[ "$estado" -eq 0 ] && [[ $fuera == *"shard 1 of 3"*written* ]] || fallo "a Slurm task with an offset: $fuera $errores"
JOB_COMPLETION_INDEX=2 correr tarea --hilos 2 trozos
[ "$estado" -eq 0 ] && [[ $fuera == *"shard 2 of 3"*"with 2 threads"* ]] || fallo "an indexed job: $fuera $errores"
AWS_BATCH_JOB_ARRAY_INDEX=1 correr tarea trozos
[[ $fuera == *"shard 1 of 3 (positions 1000 to 1999 of the cycle, 2000 seeds) is already in"* ]] ||
  fallo "a task computed its shard again: $fuera"
ls -a trozos >listado.txt
if ! diff - listado.txt <<EOF; then
.
..
plan.tsv
registro
${id}0000000000-0000000999.tsv
${id}0000001000-0000001999.tsv
${id}0000002000-0000002999.tsv
EOF
  fallo "the tasks did not leave their shards alone"
fi
grep -q "^done: 2000 seeds in [0-9.]* s on " "trozos/registro/${id}0000001000-0000001999.txt" ||
  fallo "the shard's record does not say how long it took"
"$scripts/mundo-atlas" tarea --trozos 3 --desde 0 --hasta 2999 --programa "$semilla" - 1 \
  >salida.tsv 2>errores.txt || fallo "a shard to standard output failed"
cmp salida.tsv "trozos/${id}0000001000-0000001999.tsv" || fallo "the shard to standard output differs"
grep -q -F "to standard output, as ${id}0000001000-0000001999.tsv" errores.txt ||
  fallo "the shard to standard output is not named: $(cat errores.txt)"

# Whole: the merge is the direct survey of the plan's positions.
"$semilla" --resumen 0 2999 --posiciones >directo.tsv
correr unir trozos
[ "$estado" -eq 0 ] && [ -z "$errores" ] || fallo "the whole plan: status $estado: $errores"
cmp trozos/atlas.tsv directo.tsv || fallo "the merge differs from the direct survey"
correr estado trozos
[ "$estado" -eq 0 ] && [[ $fuera == *"done: 3, running: 0, missing: 0, stale: 0"* ]] ||
  fallo "the status of a whole plan: $estado: $fuera"
[[ $fuera == *"seeds a second a task"*"--time=0:0"[5-6]":00"* ]] || fallo "no --time suggested: $fuera"

# A shard missing: named, merged without it into atlas-parcial.tsv, status 1; the earlier
# whole merge no longer named atlas.tsv.
mv "trozos/${id}0000001000-0000001999.tsv" aparte.tsv
correr unir trozos
[ "$estado" -eq 1 ] || fallo "a shard missing: status $estado"
cmp -s trozos/atlas-anterior.tsv directo.tsv &&
  [[ $errores == *"the earlier trozos/atlas.tsv is now trozos/atlas-anterior.tsv: this merge is not whole"* ]] ||
  fallo "the earlier whole merge was not renamed, or not said: $errores"
rm -f trozos/atlas-anterior.tsv
[[ $errores == *"mundo-atlas: shard 1 of 3 is missing: positions 1000 to 1999 of the cycle, 2000 seeds"* ]] ||
  fallo "a shard missing is not named: $errores"
[ ! -e trozos/atlas.tsv ] && [ -f trozos/atlas-parcial.tsv ] || fallo "a part was taken for the whole"
"$semilla" --unir "trozos/${id}0000000000-0000000999.tsv" "trozos/${id}0000002000-0000002999.tsv" \
  >resto.tsv 2>/dev/null
cmp trozos/atlas-parcial.tsv resto.tsv || fallo "the part is not the merge of the shards there"
correr estado trozos
[ "$estado" -eq 1 ] && [[ $fuera == *"done: 2, running: 0, missing: 1 (1), stale: 0"* ]] ||
  fallo "the status with a shard missing: $estado: $fuera"

# Still without shard 1, and shard 0's file holding its positions too: the plan's
# positions are covered, but a shard of the plan is missing, so the merge is not whole.
cp "trozos/${id}0000000000-0000000999.tsv" cero.tsv
"$semilla" --resumen 0 1999 --posiciones >"trozos/${id}0000000000-0000000999.tsv"
correr unir trozos
[ "$estado" -eq 1 ] && [ ! -e trozos/atlas.tsv ] &&
  [[ $errores == *"mundo-atlas: shard 1 of 3 is missing"* ]] ||
  fallo "a missing shard whose seeds another file holds was taken for whole: $estado: $errores"
mv cero.tsv "trozos/${id}0000000000-0000000999.tsv"

# A shard of another plan or version beside them: named and left out, the rest whole.
cp aparte.tsv trozos/trozo-0badcafe-0000001000-0000001999.tsv
mv aparte.tsv "trozos/${id}0000001000-0000001999.tsv"
correr unir trozos
[ "$estado" -eq 0 ] || fallo "a foreign shard beside a whole plan: status $estado: $errores"
[[ $errores == *"trozos/trozo-0badcafe-0000001000-0000001999.tsv is not a shard of this plan and version"* ]] ||
  fallo "a foreign shard is not named: $errores"
cmp trozos/atlas.tsv directo.tsv || fallo "a foreign shard changed the merge"
rm trozos/trozo-0badcafe-0000001000-0000001999.tsv trozos/atlas.tsv

# Another version of the program: a task refuses to compute for the plan, and the plan
# refuses it; the same version by another path is taken.
printf '#!/bin/sh\n[ "$1" = --version ] && { echo "mundo-semilla 0.9"; exit 0; }\nexec %q "$@"\n' \
  "$semilla" >otra.sh
printf '#!/bin/sh\nexec %q "$@"\n' "$semilla" >misma.sh
chmod +x otra.sh misma.sh
rm "trozos/${id}0000002000-0000002999.tsv"
correr tarea --programa "$trabajo/otra.sh" trozos 2
[ "$estado" -eq 3 ] && [[ $errores == *"is mundo-semilla 0.9, and the plan is of mundo-semilla"* ]] ||
  fallo "a task of another version: status $estado: $errores"
rechazado plan --programa "$trabajo/otra.sh" trozos
correr tarea --programa "$trabajo/misma.sh" trozos 2
[ "$estado" -eq 0 ] || fallo "the same version by another path: status $estado: $errores"

# A file under a shard's name that covers other positions: every name there, still not
# whole; one that covers seeds by number is refused beside the shards of positions.
mv "trozos/${id}0000001000-0000001999.tsv" aparte.tsv
"$semilla" --resumen 1000 1998 --posiciones >"trozos/${id}0000001000-0000001999.tsv"
correr unir trozos
[ "$estado" -eq 1 ] && [ ! -e trozos/atlas.tsv ] || fallo "a shard a position short was taken for whole: $estado"
[[ $errores == *"mundo-semilla: no summary covers positions 1999 to 1999"* ]] &&
  [[ $errores == *"the shards do not cover the plan's positions"* ]] || fallo "the wrong cover is not said: $errores"
"$semilla" --resumen 1000 1999 --parejas >"trozos/${id}0000001000-0000001999.tsv"
correr unir trozos
[ "$estado" -eq 3 ] && [ ! -e trozos/atlas.tsv ] &&
  [[ $errores == *"${id}0000001000-0000001999.tsv does not cover positions of the random source's cycle, and "*"${id}0000000000-0000000999.tsv does: summaries of positions merge only with one another"* ]] ||
  fallo "a shard of seeds beside shards of positions: $estado: $errores"

# A shard cut short: refused by mundo-semilla, a failure, no merge written.
head -c 200 aparte.tsv >"trozos/${id}0000001000-0000001999.tsv"
rm -f trozos/atlas-parcial.tsv
correr unir trozos
[ "$estado" -eq 3 ] || fallo "a shard cut short: status $estado"
[[ $errores == *"mundo-semilla: "*"${id}0000001000-0000001999.tsv"*"could not merge"* ]] ||
  fallo "the cut shard is not named: $errores"
[ ! -e trozos/atlas.tsv ] && [ ! -e trozos/atlas-parcial.tsv ] || fallo "a merge was written from a cut shard"
[ -z "$(find trozos -name '.*' -type f)" ] || fallo "temporary files are left"
mv aparte.tsv "trozos/${id}0000001000-0000001999.tsv"
echo "tasks by hand write their shards; the merge is whole only with every shard of the plan and version"

# A task killed outright (kill -9, its program too): running while it lives, then its
# temporary file is stale for the status and the merge, and the next task replaces it.
printf '#!/bin/sh\n[ "$1" = --version ] && exec %q --version\necho $$ >%q\nexec sleep 60\n' \
  "$semilla" "$trabajo/lento.pid" >lento.sh
chmod +x lento.sh
rm "trozos/${id}0000000000-0000000999.tsv"
"$scripts/mundo-atlas" tarea --programa "$trabajo/lento.sh" trozos 0 >/dev/null 2>&1 &
tarea=$!
hijos+=("$tarea")
for ((i = 0; i < 100; i++)); do
  [ -s lento.pid ] && compgen -G "trozos/.${id}0000000000-0000000999.tsv.*" >/dev/null && break
  sleep 0.1
done
hijos+=("$(cat lento.pid)")
correr estado trozos
[[ $fuera == *"running: shard 0 of 3"* ]] || fallo "a task that runs is not said running: $fuera"
kill -KILL "$tarea" "$(cat lento.pid)"
wait "$tarea" 2>/dev/null || true
correr estado trozos
[ "$estado" -eq 1 ] && [[ $fuera == *"stale: shard 0: trozos/.${id}0000000000-0000000999.tsv."* ]] &&
  [[ $fuera == *"missing: 1, stale: 1 (0)"* ]] || fallo "a killed task's file is not said stale: $fuera"
correr unir trozos
[ "$estado" -eq 1 ] && [[ $errores == *"shard 0 has a stale temporary file, of a task that is gone: trozos/.${id}0000000000"* ]] ||
  fallo "the merge passed over a stale file: $estado: $errores"
correr tarea trozos 0
[ "$estado" -eq 0 ] && [ -z "$(find trozos -name '.*' -type f)" ] || fallo "the next task left the stale file: $errores"
correr unir trozos
[ "$estado" -eq 0 ] && cmp -s trozos/atlas.tsv directo.tsv || fallo "the merge after the stale file: $errores"
echo "a killed task's temporary file is said stale, and replaced by the next task"

# SIGTERM or SIGINT to a task alone ends its survey at once: its program is stopped, no
# temporary file is left, and the status says the signal. (Started under job control, so
# that the task does not start with SIGINT ignored, as a background command otherwise
# does.)
for senal in TERM:143 INT:130; do
  rm -f lento.pid "trozos/${id}0000000000-0000000999.tsv"
  set -m
  "$scripts/mundo-atlas" tarea --programa "$trabajo/lento.sh" trozos 0 >/dev/null 2>&1 &
  tarea=$!
  set +m
  hijos+=("$tarea")
  for ((i = 0; i < 100; i++)); do
    [ -s lento.pid ] && compgen -G "trozos/.${id}0000000000-0000000999.tsv.*" >/dev/null && break
    sleep 0.1
  done
  lento=$(cat lento.pid)
  hijos+=("$lento")
  kill -"${senal%:*}" "$tarea"
  for ((i = 0; i < 50; i++)); do
    kill -0 "$tarea" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$tarea" 2>/dev/null; then
    fallo "SIG${senal%:*} did not end the task within 5 s"
    kill -KILL "$tarea" "$lento"
  fi
  estado=0
  wait "$tarea" || estado=$?
  [ "$estado" -eq "${senal#*:}" ] || fallo "a task ended by SIG${senal%:*}: status $estado"
  ! kill -0 "$lento" 2>/dev/null || fallo "SIG${senal%:*} to the task left its program running"
  [ -z "$(find trozos -name '.*' -type f)" ] || fallo "SIG${senal%:*} left a temporary file"
done
correr tarea trozos 0
[ "$estado" -eq 0 ] || fallo "the task after the signals: $errores"
echo "a signal to a task ends its survey at once and leaves no temporary file"

# The default plan: 128 shards of the cycle's every position.
correr plan --programa "$semilla" defecto
correr unir defecto
[ "$estado" -eq 1 ] || fallo "an empty folder: status $estado"
[[ $errores == *"mundo-atlas: none of the 128 shards is in defecto yet: nothing merged"* ]] ||
  fallo "the default plan: $errores"
correr estado defecto
[[ $fuera == *"done: 0, running: 0, missing: 128 (0-127), stale: 0"* ]] || fallo "the default plan's status: $fuera"
echo "the default plan is 128 shards of every seed"

# The whole space: the positions of the whole cycle are every seed, and the merge writes
# them as one range. Surveying it takes minutes, so a stand-in program merges two empty
# shards of it into the atlas of every seed that the project ships.
atlas=$scripts/../docs/atlas.tsv
printf '#!/bin/sh\n[ "$1" = --version ] && exec %q --version\n[ "$1" = --unir ] && exec cat %q\nexit 2\n' \
  "$semilla" "$atlas" >todas.sh
chmod +x todas.sh
correr plan --trozos 2 --programa "$trabajo/todas.sh" todas
id=$(grep -o 'trozo-[0-9a-f]*-' fuera.txt)
touch "todas/${id}0000000000-1073741823.tsv" "todas/${id}1073741824-2147483647.tsv"
correr unir todas
[ "$estado" -eq 0 ] && [ -z "$errores" ] || fallo "the whole space: status $estado: $errores"
cmp todas/atlas.tsv "$atlas" || fallo "the whole space's merge is not what the program gave"
echo "a plan of every seed is whole when its shards are"

# The program's threads by default: one for each CPU that the process may use, here
# those of its affinity mask ($1), $2 to $3 of them (a control group's quota may allow
# fewer).
hilos_con() {
  local pid cuantos=0 i
  taskset -c "$1" "$semilla" --resumen 0 999999999 >/dev/null &
  pid=$!
  hijos+=("$pid")
  for ((i = 0; i < 50; i++)); do
    cuantos=$(find "/proc/$pid/task" -mindepth 1 -maxdepth 1 | wc -l)
    [ "$cuantos" -lt "$3" ] || break
    sleep 0.1
  done
  sleep 0.3
  cuantos=$(find "/proc/$pid/task" -mindepth 1 -maxdepth 1 | wc -l)
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null || true
  if [ "$cuantos" -lt "$2" ] || [ "$cuantos" -gt "$3" ]; then
    fallo "under taskset -c $1 the program ran $cuantos threads, not $2 to $3"
  fi
}
if command -v taskset >/dev/null 2>&1; then
  hilos_con 0 1 1
  [ "$(nproc)" -lt 3 ] || hilos_con 0-2 1 3
  echo "the program's threads by default are the CPUs the process may use"
fi

if [ "$fallos" -gt 0 ]; then
  echo "$fallos checks failed"
  exit 1
fi
