#!/usr/bin/env bash
# The bash completion of mundo-atlas: sourced after bash-completion, as bash loads it, and
# asked for the completions of a table of command lines (split into words at blanks).
# Exit status 77 (skipped) without bash-completion.
# Usage: completado-atlas.sh COMPLETION_SCRIPT
set -o pipefail
# shellcheck source=tests/cargar-completado.sh
. "$(dirname "$0")/cargar-completado.sh" "$@"
[ "$(complete -p mundo-atlas)" = 'complete -F _mundo_atlas mundo-atlas' ] ||
  { echo "the script does not register _mundo_atlas for mundo-atlas"; exit 1; }

trabajo=$(mktemp -d)
trap 'rm -rf "$trabajo"' EXIT
cd "$trabajo" || exit 1
mkdir atlas otra
touch maquinas.txt mundo-semilla-local

# What the completion offers at the end of line $1, sorted, on one line.
ofrecido() {
  set -f
  # shellcheck disable=SC2206  # the line's words, split at blanks as the shell would
  COMP_WORDS=($1)
  set +f
  [[ $1 == *' ' ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) COMP_LINE=$1 COMP_POINT=${#1} COMPREPLY=()
  _mundo_atlas mundo-atlas "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort -u | paste -sd ' '
}

fallos=0
while IFS=$'\t' read -r linea esperado; do
  obtenido=$(ofrecido "$linea")
  [ "$obtenido" = "$esperado" ] || { echo "'$linea': expected '$esperado', got '$obtenido'"; fallos=$((fallos + 1)); }
done <<EOF_CASOS
mundo-atlas 	--help enviar estado parallel plan tarea unir
mundo-atlas e	enviar estado
mundo-atlas unir -	--help --programa
mundo-atlas estado -	--help
mundo-atlas enviar --s	--simultaneas
mundo-atlas parallel --re	--reintentos --remoto
mundo-atlas tarea --d	--desde --desplazamiento
mundo-atlas plan --trozos 	
mundo-atlas parallel --remoto 	
mundo-atlas unir 	atlas otra
mundo-atlas estado a	atlas
mundo-atlas enviar --trozos 8 a	atlas
mundo-atlas enviar atlas 	
mundo-atlas enviar atlas -- --cpus	
mundo-atlas parallel m	maquinas.txt mundo-semilla-local
mundo-atlas parallel maquinas.txt a	atlas
mundo-atlas plan --programa mundo-semilla-l	mundo-semilla-local
EOF_CASOS
[ "$fallos" -eq 0 ] || { echo "$fallos completions differ"; exit 1; }
echo "every completion as expected"
