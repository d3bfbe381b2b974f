#!/usr/bin/env bash
# Merges the shards that atlas-slurm.sh or atlas-parallel.sh wrote to OUT_DIR, with the
# same options they were given:
#
#   scripts/atlas-unir.sh [--trozos N] [--desde A] [--hasta B] [--programa P] OUT_DIR
#
# When every shard of the plan is there and the merge covers the plan's seeds and their
# partners, the merge is OUT_DIR/atlas.tsv and the exit status is 0. Otherwise it names
# each missing shard (mundo-semilla adds the gaps it finds between the ranges), merges
# whatever shards are there into OUT_DIR/atlas-parcial.tsv and exits with status 1, so
# that a part is never taken for the whole. Bad arguments, or a shard that mundo-semilla
# refuses, give exit status 2.
set -euo pipefail
nombre=atlas-unir
# shellcheck source-path=SCRIPTDIR source=atlas-slurm.sh
. "$(dirname -- "${BASH_SOURCE[0]}")/atlas-slurm.sh"

# Sets presentes to the plan's shard files in folder $1 and faltan to how many are not
# there, and says each run of missing shards on standard error.
buscar_trozos() {
  local i primera=-1
  presentes=()
  faltan=0
  for ((i = 0; i <= trozos; i++)); do
    if [ "$i" -lt "$trozos" ]; then
      trozo "$i"
      if [ ! -f "$1/$t_fichero" ]; then
        [ "$primera" -ge 0 ] || primera=$i
        faltan=$((faltan + 1))
        continue
      fi
      presentes+=("$1/$t_fichero")
    fi
    if [ "$primera" -ge 0 ]; then
      decir_faltantes "$primera" $((i - 1))
      primera=-1
    fi
  done
}

# Shards $1 to $2 are missing.
decir_faltantes() {
  local primero ultimo
  trozo "$1"
  primero=$t_desde
  trozo "$2"
  ultimo=$t_hasta
  if [ "$1" -eq "$2" ]; then
    printf '%s: shard %d of %d is missing' "$nombre" "$1" "$trozos" >&2
  else
    printf '%s: shards %d to %d of %d are missing' "$nombre" "$1" "$2" "$trozos" >&2
  fi
  printf ': seeds %d to %d and %d to %d\n' "$primero" "$ultimo" $((primero + mitad)) \
    $((ultimo + mitad)) >&2
}

# Files in folder $1 that look like shards but are not of this plan: other options.
contar_ajenos() {
  local fichero ajenos=0
  declare -A del_plan=()
  for fichero in "${presentes[@]}"; do del_plan[${fichero##*/}]=1; done
  for fichero in "$1"/trozo-*.tsv; do
    [ -e "$fichero" ] || continue
    [ -n "${del_plan[${fichero##*/}]:-}" ] || ajenos=$((ajenos + 1))
  done
  if [ "$ajenos" -gt 0 ]; then
    echo "$nombre: $ajenos shard files in $1 are not of this plan (other --trozos, --desde or --hasta): not merged" >&2
  fi
}

# The ranges the merge in file $1 says it covers are the plan's two, and nothing else.
cubre_el_plan() {
  local esperados cubiertos
  if [ $((hasta + 1)) -eq $((desde + mitad)) ]; then
    # The whole lower half and its partners meet: the merge writes them as one range.
    esperados="$desde-$((hasta + mitad))"
  else
    esperados=$(printf '%d-%d\n%d-%d' "$desde" "$hasta" $((desde + mitad)) $((hasta + mitad)))
  fi
  cubiertos=$(awk -F '\t' '$1 == "rango" { print $2 }' "$1")
  [ "$cubiertos" = "$esperados" ]
}

# What mundo-semilla said while merging (file $1), less the gap between the plan's seeds
# and their partners, which every plan short of the whole lower half has.
decir_avisos() {
  local entre_mitades="mundo-semilla: no summary covers seeds $((hasta + 1)) to $((desde + mitad - 1)):"
  grep -v -F -- "$entre_mitades" "$1" >&2 || true
}

atlas_unir() {
  leer_opciones 1 OUT_DIR "$@"
  local salida=${posicionales[0]} mezcla avisos estado
  [ -d "$salida" ] || error "no folder $(citar "$salida")"
  buscar_trozos "$salida"
  contar_ajenos "$salida"
  if [ "${#presentes[@]}" -eq 0 ]; then
    echo "$nombre: none of the $trozos shards is in $salida yet: nothing merged" >&2
    exit 1
  fi
  mezcla=$(mktemp "$salida/.atlas.XXXXXX") || error "cannot write in $(citar "$salida")"
  avisos=$(mktemp "$salida/.atlas-avisos.XXXXXX") || error "cannot write in $(citar "$salida")"
  # shellcheck disable=SC2064  # the names are fixed now, on purpose
  trap "rm -f -- $(citar "$mezcla") $(citar "$avisos")" EXIT
  estado=0
  "$programa" --unir -- "${presentes[@]}" >"$mezcla" 2>"$avisos" || estado=$?
  decir_avisos "$avisos"
  [ "$estado" -eq 0 ] ||
    error "mundo-semilla could not merge the shards in $(citar "$salida") (said above)"
  abrir_permisos "$mezcla"
  if [ "$faltan" -eq 0 ] && cubre_el_plan "$mezcla"; then
    mv -- "$mezcla" "$salida/atlas.tsv"
    rm -f -- "$salida/atlas-parcial.tsv"
    echo "$nombre: all $trozos shards merged into $salida/atlas.tsv: seeds $desde to $hasta and $((desde + mitad)) to $((hasta + mitad))"
    exit 0
  fi
  mv -- "$mezcla" "$salida/atlas-parcial.tsv"
  [ "$faltan" -gt 0 ] || echo "$nombre: the shards do not cover the plan's seeds" >&2
  echo "$nombre: ${#presentes[@]} of $trozos shards merged into $salida/atlas-parcial.tsv: not the whole plan" >&2
  exit 1
}

atlas_unir "$@"
