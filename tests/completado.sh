#!/usr/bin/env bash
# The bash completion of mundo-semilla: sourced after bash-completion, as bash loads it,
# and asked for the completions of a table of command lines, each split into words as
# bash splits them (a run of "=", "<" or ">" a word of its own). Exit status 77 (skipped)
# without bash-completion.
# Usage: completado.sh COMPLETION_SCRIPT
set -o pipefail
# shellcheck source=tests/cargar-completado.sh
. "$(dirname "$0")/cargar-completado.sh" "$@"
if [ "$(complete -p mundo-semilla)" != 'complete -F _mundo_semilla mundo-semilla' ]; then
  echo "the script does not register _mundo_semilla for mundo-semilla"
  exit 1
fi

trabajo=$(mktemp -d)
trap 'rm -rf "$trabajo"' EXIT
cd "$trabajo" || exit 1
touch corrida.txt copia.txt otro.tsv trozo_0.tsv trozo_1.tsv ./-raro.tsv
mkdir cosas

# Prints, sorted and on one line, what the completion offers at the end of the line. The
# line is split into words as bash splits it: at spaces, and a run of "=", "<" or ">" a
# word of its own.
completar() {
  local linea=$1 palabra
  COMP_WORDS=()
  set -f
  for palabra in $linea; do
    while [[ $palabra =~ ^([^=<>]*)([=<>]+)(.*)$ ]]; do
      [[ -n ${BASH_REMATCH[1]} ]] && COMP_WORDS+=("${BASH_REMATCH[1]}")
      COMP_WORDS+=("${BASH_REMATCH[2]}")
      palabra=${BASH_REMATCH[3]}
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

todas='--buscar --desde --donde --hasta --help --hilos --html --json --parejas --posiciones --resumen --tabla --unir --version -h'
columnas='cambio_0 cambio_1 cambio_2 cambio_3 cambio_4 cambio_5 cambio_6 cambio_7 cambio_8 cambio_9 ganan generaciones muerte_0 muerte_1 muerte_2 muerte_3 muerte_4 muerte_5 muerte_6 muerte_7 muerte_8 muerte_9 ultimos'
fallos=0
# Each case: the command line, a tab, and the completions expected, sorted. Bash replaces
# only what follows the last "=", "<" or ">" of the word: a completion of --donde's
# condition begins there ("0,muerte_0" after "cambio_3>0,mu").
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
mundo-semilla 0 -	--html --json
mundo-semilla 0 --	--html --json
mundo-semilla 0 --b	
mundo-semilla --html 0 --	--html --json
mundo-semilla -- 0 -	
mundo-semilla --resumen 0 9 --ta	--tabla
mundo-semilla --resumen 0 9 -	--donde --hilos --html --parejas --posiciones --tabla
mundo-semilla 0 --resumen 9 -	--donde --hilos --html --parejas --posiciones --tabla
mundo-semilla --res=0 9 --	--donde --hilos --html --parejas --posiciones --tabla
mundo-semilla --buscar corrida.txt -	--desde --hasta --hilos
mundo-semilla --unir trozo_0.tsv -	--html
mundo-semilla --version -	
mundo-semilla -h -	
mundo-semilla co	
mundo-semilla --buscar co	copia.txt corrida.txt cosas
mundo-semilla --buscar 	copia.txt corrida.txt cosas otro.tsv trozo_0.tsv trozo_1.tsv
mundo-semilla --bus tr	trozo_0.tsv trozo_1.tsv
mundo-semilla --unir trozo_0.tsv tr	trozo_0.tsv trozo_1.tsv
mundo-semilla --unir -	--html
mundo-semilla --unir -- -	-raro.tsv
mundo-semilla -- --unir co	
mundo-semilla --resumen 0 9 --hilos 	
mundo-semilla --resumen 0 9 --hil 	
mundo-semilla --resumen 0 9 --hilos=	
mundo-semilla --resumen 0 9 --do	--donde
mundo-semilla --resumen 0 9 --d	--donde
mundo-semilla --d	--desde --donde
mundo-semilla --resumen 0 9 --donde 	$columnas
mundo-semilla --resumen 0 9 --don 	$columnas
mundo-semilla --resumen 0 9 --donde mu	muerte_0 muerte_1 muerte_2 muerte_3 muerte_4 muerte_5 muerte_6 muerte_7 muerte_8 muerte_9
mundo-semilla --resumen 0 9 --donde gan	ganan
mundo-semilla --resumen 0 9 --donde ganan	ganan!= ganan< ganan<= ganan= ganan> ganan>=
mundo-semilla --resumen 0 9 --donde cambio_3<	=
mundo-semilla --resumen 0 9 --donde cambio_3!	cambio_3!=
mundo-semilla --resumen 0 9 --donde cambio_3>=	
mundo-semilla --resumen 0 9 --donde cambio_3>0,mu	0,muerte_0 0,muerte_1 0,muerte_2 0,muerte_3 0,muerte_4 0,muerte_5 0,muerte_6 0,muerte_7 0,muerte_8 0,muerte_9
mundo-semilla --resumen 0 9 --donde ganan=1,ultimos	1,ultimos!= 1,ultimos< 1,ultimos<= 1,ultimos= 1,ultimos> 1,ultimos>=
mundo-semilla --resumen 0 9 --donde ganan=1,	1,${columnas// / 1,}
mundo-semilla --resumen 0 9 --donde=ge	generaciones
mundo-semilla --donde=ganan=2,ge	2,generaciones
mundo-semilla --resumen 0 9 --donde zzz	
mundo-semilla --resumen 0 9 --donde ganan=1 -	--donde --hilos --html --parejas --posiciones --tabla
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
