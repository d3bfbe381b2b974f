#!/usr/bin/env bash
# The atlas of every seed as a batch scheduler's array job: each task surveys one shard
# of the lower half of the seeds with --parejas (so its partners 2^31 above too), with
# the cores the scheduler gave it, and writes it to OUT_DIR under a name that gives its
# seeds. The shard goes to a hidden temporary name first and is renamed when whole, so a
# task killed half-way leaves nothing that atlas-unir.sh could take for a shard. A shard
# already in OUT_DIR is not computed again, so the same array can be submitted again
# after a failure. Submit it as it is:
#
#   sbatch --array=0-127 scripts/atlas-slurm.sh [OPTIONS] OUT_DIR
#   scripts/atlas-unir.sh [OPTIONS] OUT_DIR     # when the tasks are done
#
# Options (the same for both, and for atlas-parallel.sh):
#   --trozos N      shards, 1 to 32768 (default 128): tasks 0 to N-1
#   --desde A       first seed of the lower half to survey (default 0)
#   --hasta B       last one, at most 2147483647 (default 2147483647)
#   --programa P    the mundo-semilla to run (default: mundo-semilla on the PATH)
#
# This file also holds the definitions that atlas-unir.sh and atlas-parallel.sh read:
# the scheduler runs a copy of the script, so this one cannot read another file beside it.
#SBATCH --job-name=atlas
set -euo pipefail

mitad=2147483648      # a seed S and S + 2^31 have the same world
ultima_baja=2147483647
max_trozos=32768      # a merge with gaps keeps two ranges a shard, and a summary holds 65,536

# One line on standard error, under the name of the script that runs (nombre), and exit
# status 2.
error() {
  printf '%s: %s\n' "$nombre" "$1" >&2
  exit 2
}

# The value of an option as a reader sees it, on one line whatever it holds.
citar() { printf '%q' "$1"; }

# Sets the variable named $1 to the whole number $3 given for option $2: decimal digits
# alone (no sign, no base), read as decimal even with leading zeros, and few enough that
# the shell's arithmetic cannot overflow.
leer_numero() {
  if ! [[ $3 =~ ^0*([0-9]{1,18})$ ]]; then
    [[ $3 =~ ^[0-9]+$ ]] && error "$2 $3 is too large"
    error "$2 needs a whole number, not $(citar "$3")"
  fi
  printf -v "$1" '%d' "$((10#${BASH_REMATCH[1]}))"
}

# Reads the options and the positional arguments (there must be $1 of them, named in
# $2 for the usage line): sets trozos, desde, hasta, programa and posicionales.
leer_opciones() {
  local cuantos=$1 uso=$2 opcion valor
  shift 2
  trozos='' desde='' hasta='' programa=''
  posicionales=()
  while [ $# -gt 0 ]; do
    case $1 in
      --trozos=* | --desde=* | --hasta=* | --programa=*) opcion=${1%%=*} valor=${1#*=} ;;
      --trozos | --desde | --hasta | --programa)
        [ $# -ge 2 ] || error "$1 needs a value"
        opcion=$1 valor=$2
        shift ;;
      --) shift; posicionales+=("$@"); break ;;
      -?*) error "unknown option $(citar "$1"); usage: $nombre.sh [OPTIONS] $uso" ;;
      *) posicionales+=("$1"); shift; continue ;;
    esac
    shift
    poner_opcion "$opcion" "$valor"
  done
  [ "${#posicionales[@]}" -eq "$cuantos" ] || error "usage: $nombre.sh [OPTIONS] $uso"
  comprobar_plan
}

poner_opcion() {
  local variable=${1#--}
  [ -z "${!variable}" ] || error "$1 is given twice"
  case $1 in
    --programa)
      [ -n "$2" ] || error "--programa needs a value"
      programa=$2 ;;
    *) leer_numero "$variable" "$1" "$2" ;;
  esac
}

# The defaults, and the plan's bounds: the range in the lower half, at least one seed a
# shard.
comprobar_plan() {
  trozos=${trozos:-128} desde=${desde:-0} hasta=${hasta:-$ultima_baja}
  programa=${programa:-mundo-semilla}
  [ "$hasta" -le "$ultima_baja" ] ||
    error "--hasta $hasta is past the lower half (at most $ultima_baja): its partners are surveyed with it"
  [ "$desde" -le "$hasta" ] || error "--desde $desde is past --hasta $hasta"
  if [ "$trozos" -lt 1 ] || [ "$trozos" -gt "$max_trozos" ]; then
    error "--trozos needs 1 to $max_trozos shards, not $trozos"
  fi
  [ "$trozos" -le $((hasta - desde + 1)) ] ||
    error "--trozos $trozos is more shards than the $((hasta - desde + 1)) seeds from $desde to $hasta"
}

# Shard $1 of the plan: sets t_desde and t_hasta (its seeds of the lower half) and
# t_fichero (its file's name, the seeds zero-padded so that names sort in seed order).
trozo() {
  local semillas=$((hasta - desde + 1))
  t_desde=$((desde + $1 * semillas / trozos))
  t_hasta=$((desde + ($1 + 1) * semillas / trozos - 1))
  printf -v t_fichero 'trozo-%010d-%010d.tsv' "$t_desde" "$t_hasta"
}

# Shard $1 for a reader: its number and its seeds with their partners.
describir_trozo() {
  trozo "$1"
  printf 'shard %d of %d (seeds %d to %d and %d to %d)' "$1" "$trozos" "$t_desde" "$t_hasta" \
    $((t_desde + mitad)) $((t_hasta + mitad))
}

# Gives file $1, made by mktemp for its owner alone, the mode a new file has here.
abrir_permisos() {
  local modo
  printf -v modo '%o' $((0666 & ~$(umask)))
  chmod -- "$modo" "$1"
}

# The threads for this task: the cores the scheduler gave it.
hilos_de_la_tarea() {
  local cuantos=${SLURM_CPUS_PER_TASK:-${SLURM_CPUS_ON_NODE:-}}
  [ -n "$cuantos" ] || cuantos=$(nproc)
  leer_numero hilos "the scheduler's core count" "$cuantos"
  [ "$hilos" -ge 1 ] || hilos=1
}

atlas_slurm() {
  leer_opciones 1 OUT_DIR "$@"
  local salida=${posicionales[0]} indice
  [ -n "$salida" ] || error "OUT_DIR is empty"
  [ -n "${SLURM_ARRAY_TASK_ID:-}" ] ||
    error "not a task of an array job: submit it as sbatch --array=0-$((trozos - 1)) $0 [OPTIONS] OUT_DIR"
  leer_numero indice SLURM_ARRAY_TASK_ID "$SLURM_ARRAY_TASK_ID"
  [ "$indice" -lt "$trozos" ] || error "task $indice has no shard: there are $trozos, 0 to $((trozos - 1))"
  hilos_de_la_tarea
  mkdir -p -- "$salida" || error "cannot make the folder $(citar "$salida")"
  local quien
  quien=$(describir_trozo "$indice")
  trozo "$indice"
  if [ -e "$salida/$t_fichero" ]; then
    echo "$nombre: $quien is already in $salida/$t_fichero: not computed again"
    return 0
  fi
  computar_trozo "$salida" "$quien"
}

# Surveys the shard that trozo last set into folder $1, by way of a temporary file that
# is removed if the task ends first.
computar_trozo() {
  local parcial inicio
  parcial=$(mktemp "$1/.$t_fichero.XXXXXX") || error "cannot write in $(citar "$1")"
  # shellcheck disable=SC2064  # the name is fixed now, on purpose
  trap "rm -f -- $(citar "$parcial")" EXIT
  trap 'exit 143' TERM
  trap 'exit 130' INT
  echo "$nombre: $2: on $(hostname) with $hilos thread$([ "$hilos" -eq 1 ] || echo s)"
  inicio=$SECONDS
  if ! "$programa" --resumen "$t_desde" "$t_hasta" --parejas --hilos "$hilos" >"$parcial"; then
    printf '%s: %s failed\n' "$nombre" "$2" >&2
    exit 1
  fi
  abrir_permisos "$parcial"
  mv -- "$parcial" "$1/$t_fichero"
  echo "$nombre: $2 written to $1/$t_fichero in $((SECONDS - inicio)) s"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  nombre=atlas-slurm
  atlas_slurm "$@"
fi
