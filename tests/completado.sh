#!/usr/bin/env bash
# The bash completion of mundo-semilla: sourced after bash-completion, as bash loads it,
# and asked for the completions of a table of command lines, each split into words as
# bash splits them (an "=" a word of its own). Exit status 77 (skipped) without
# bash-completion.
# Usage: completado.sh COMPLETION_SCRIPT
set -o pipefail
biblioteca=/usr/share/bash-completion/bash_completion
if [ ! -f "$biblioteca" ]; then
  echo "bash-completion is not installed: skipped"
  exit 77
fi
guion=$(realpath "$1")
# shellcheck source=/dev/null
. "$biblioteca"
# shellcheck source=/dev/null
. "$guion"
if [ "$(complete -p mundo-semilla)" != 'complete -F _mundo_semilla mundo-semilla' ]; then
  echo "the script does not register _mundo_semilla for mundo-semilla"
  exit 1
fi

trabajo=$(mktemp -d)
trap 'rm -rf "$trabajo"' EXIT
cd "$trabajo" || exit 1
touch corrida.txt copia.txt otro.tsv trozo_0.tsv trozo_1.tsv ./-raro.tsv
mkdir cosas

# Prints, sorted and on one line, what the completion offers at the end of the line.
completar() {
  local linea=$1 palabra
  COMP_WORDS=()
  set -f
  for palabra in $linea; do
    while [[ $palabra == *=* ]]; do
      [[ -n ${palabra%%=*} ]] && COMP_WORDS+=("${palabra%%=*}")
      COMP_WORDS+=("=")
      palabra=${palabra#*=}
    done
    [[ -n $palabra ]] && COMP_WORDS+=("$palabra")
  done
  set +f
  [[ $linea == *' ' ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$linea
  COMP_POINT=${#linea}
  COMPREPLY=()
  _mundo_semilla mundo-semilla "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | paste -sd ' '
}

todas='--buscar --desde --donde --hasta --help --hilos --html --json --parejas --resumen --tabla --unir --version -h'
fallos=0
# Each case: the command line, a tab, and the completions expected, sorted.
while IFS=$'\t' read -r linea esperado; do
  obtenido=$(completar "$linea")
  if [ "$obtenido" != "$esperado" ]; then
    echo "'$linea': expected '$esperado', got '$obtenido'"
    fallos=$((fallos + 1))
  fi
done <<EOF_CASOS
mundo-semilla -	$todas
mundo-semilla --re	--resumen
mundo-semilla --h	--hasta --help --hilos --html
mundo-semilla 0 --js	--json
mundo-semilla --resumen 0 9 --ta	--tabla
mundo-semilla co	
mundo-semilla --buscar co	copia.txt corrida.txt cosas
mundo-semilla --buscar 	copia.txt corrida.txt cosas otro.tsv trozo_0.tsv trozo_1.tsv
mundo-semilla --bus tr	trozo_0.tsv trozo_1.tsv
mundo-semilla --unir trozo_0.tsv tr	trozo_0.tsv trozo_1.tsv
mundo-semilla --unir -	$todas
mundo-semilla --unir -- -	-raro.tsv
mundo-semilla -- --unir co	
mundo-semilla --resumen 0 9 --hilos 	
mundo-semilla --resumen 0 9 --hil 	
mundo-semilla --resumen 0 9 --hilos=	
mundo-semilla --resumen 0 9 --do	--donde
mundo-semilla --resumen 0 9 --d	--desde --donde
mundo-semilla --resumen 0 9 --donde 	
mundo-semilla --resumen 0 9 --don 	
mundo-semilla --buscar corrida.txt --desde 	
mundo-semilla --buscar corrida.txt --desde 0 co	copia.txt corrida.txt cosas
mundo-semilla --buscar corrida.txt --desde=0 co	copia.txt corrida.txt cosas
mundo-semilla --buscar=co	copia.txt corrida.txt cosas
mundo-semilla --bus=tr	trozo_0.tsv trozo_1.tsv
mundo-semilla --unir=trozo_0.tsv --unir=	-raro.tsv copia.txt corrida.txt cosas otro.tsv trozo_0.tsv trozo_1.tsv
mundo-semilla --h co	
EOF_CASOS
if [ "$fallos" -ne 0 ]; then
  echo "$fallos completions differ"
  exit 1
fi
echo "every completion as expected"
