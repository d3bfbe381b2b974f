#!/usr/bin/env bash
# The atlas of every seed through GNU parallel over ssh: the same shards as
# atlas-slurm.sh, on the hosts of HOSTS_FILE (parallel's --sshloginfile: a host a line,
# `:` for this machine, `N/host` to run N shards at once there), then merged by
# atlas-unir.sh into OUT_DIR/atlas.tsv.
#
#   scripts/atlas-parallel.sh [OPTIONS] HOSTS_FILE OUT_DIR
#
# The options are atlas-slurm.sh's (--trozos, --desde, --hasta, --programa), and the
# program is the one each host runs (give its full path when the PATH of ssh's commands
# lacks it). Each host runs as many shards at once as it has cores, a thread each; a
# shard goes to a temporary name there and is renamed when whole, and parallel brings it
# back with rsync (which every host needs), itself by way of a temporary name. A shard
# already in OUT_DIR is not computed again. Exit status: 0 when the merge is the whole
# plan, 1 when a shard failed (the merge of the rest is atlas-parcial.tsv), 2 for bad
# arguments.
set -euo pipefail
nombre=atlas-parallel
carpeta_scripts=$(dirname -- "${BASH_SOURCE[0]}")
# shellcheck source-path=SCRIPTDIR source=atlas-slurm.sh
. "$carpeta_scripts/atlas-slurm.sh"

# The shards of the plan not yet in folder $1, one line each for parallel: number, seeds,
# file name, separated by tabs.
listar_pendientes() {
  local i
  for ((i = 0; i < trozos; i++)); do
    trozo "$i"
    [ -e "$1/$t_fichero" ] || printf '%d\t%d\t%d\t%s\n' "$i" "$t_desde" "$t_hasta" "$t_fichero"
  done
}

# The command each host runs for a shard ({1} to {4}: listar_pendientes's columns). The
# program's name goes into a shell command line on the hosts: it is held to characters
# that no shell reads as anything else.
orden_remota() {
  [[ $programa =~ ^[A-Za-z0-9_./+-]+$ ]] ||
    error "--programa $(citar "$programa") goes to the hosts' shells: use letters, digits and _ . / + - alone"
  printf '%s --resumen {2} {3} --parejas --hilos 1 > {4}.parcial && mv {4}.parcial {4} && ' "$programa"
  # shellcheck disable=SC2016  # $(hostname) is the host's, run there
  printf 'echo "%s: shard {1} of %d (seeds {2} to {3} and partners) done on $(hostname)" >&2' \
    "$nombre" "$trozos"
}

atlas_parallel() {
  leer_opciones 2 'HOSTS_FILE OUT_DIR' "$@"
  local maquinas=${posicionales[0]} salida=${posicionales[1]} orden pendientes lista estado=0
  if [ ! -f "$maquinas" ] || [ ! -r "$maquinas" ]; then
    error "cannot read the hosts file $(citar "$maquinas")"
  fi
  [ -n "$salida" ] || error "OUT_DIR is empty"
  orden=$(orden_remota)
  command -v parallel >/dev/null 2>&1 || error "GNU parallel is not installed"
  mkdir -p -- "$salida" || error "cannot make the folder $(citar "$salida")"
  salida=$(cd -- "$salida" && pwd)
  maquinas=$(cd -- "$(dirname -- "$maquinas")" && pwd)/$(basename -- "$maquinas")
  # Remote shards are written in the hosts' home folder and removed from it once back.
  [ "$(cd -- "$salida" && pwd -P)" != "$(cd ~ 2>/dev/null && pwd -P)" ] ||
    error "OUT_DIR is the home folder, where the hosts write their shards: give a folder of its own"
  lista=$(mktemp "$salida/.pendientes.XXXXXX") || error "cannot write in $(citar "$salida")"
  # shellcheck disable=SC2064  # the name is fixed now, on purpose
  trap "rm -f -- $(citar "$lista")" EXIT
  listar_pendientes "$salida" >"$lista"
  pendientes=$(wc -l <"$lista")
  echo "$nombre: $pendientes of $trozos shards to compute on the hosts of $maquinas," \
    "$((trozos - pendientes)) already in $salida"
  if [ "$pendientes" -gt 0 ]; then
    (cd -- "$salida" && parallel --will-cite --sshloginfile "$maquinas" --colsep '\t' \
      --return '{4}' --cleanup -a "$lista" "$orden") || estado=$?
    if [ "$estado" -gt 101 ]; then
      echo "$nombre: parallel failed (status $estado)" >&2
    elif [ "$estado" -eq 101 ]; then
      echo "$nombre: more than 100 of the $pendientes shards failed" >&2
    elif [ "$estado" -gt 0 ]; then
      echo "$nombre: $estado of the $pendientes shards failed" >&2
    fi
  fi
  "$carpeta_scripts/atlas-unir.sh" --trozos "$trozos" --desde "$desde" --hasta "$hasta" \
    --programa "$programa" -- "$salida"
}

atlas_parallel "$@"
