#!/usr/bin/env bash
# Counts instructions with valgrind's callgrind, which gives the same figure on a busy
# machine as on an idle one:
#   - per Evaluar, over the corpus of bench/Corpus.h (the evaluations of one generation of
#     each world of seeds 0 to 99), counting inside CEvaluador::Evaluar alone, in a run
#     with the passes over the corpus less a run without them;
#   - per parse-and-evaluate of muparser on the same corpus, when the build found it;
#   - for the whole world of seed 0, from set-up to the last survivors line, printing
#     discarded, counting inside CorrerSemilla alone (process start-up is left out);
#   - per world of the survey in the random source's order, and its caches' hit rates;
#   - per world of the numeric survey of seeds in a row (ResumirSemillas).
# Builds the bench preset first. With --comprobar, fails when the evaluator takes more
# than 400 instructions per Evaluar or the world more than 1.5 million; --sin-muparser
# skips muparser, the slowest part under callgrind. (The bounds guard against slipping
# back; time is what the benchmarks measure, and it does not follow instructions alone:
# a form that chooses between operators without jumps takes more instructions and, on
# texts that a world evaluates again and again, more time.)
#
#   bash bench/instrucciones.sh [--comprobar] [--sin-muparser] [PASADAS]
set -euo pipefail
cd "$(dirname "$0")/.."

comprobar=0
muparser=1
while [ $# -gt 0 ]; do
  case $1 in
    --comprobar) comprobar=1 ;;
    --sin-muparser) muparser=0 ;;
    *) break ;;
  esac
  shift
done
pasadas=${1:-1}

cmake --preset bench >/dev/null
cmake --build --preset bench --target mundo-instrucciones >/dev/null
driver=build/bench/bench/mundo-instrucciones
salida=build/bench/callgrind
mkdir -p "$salida"

# Instructions collected inside the given function, and the driver's own report.
contar() {
  local nombre=$1 funcion=$2
  shift 2
  valgrind --tool=callgrind --collect-atstart=no "--toggle-collect=$funcion" \
    "--callgrind-out-file=$salida/$nombre.out" "$driver" "$@" >"$salida/$nombre.txt" \
    2>"$salida/$nombre.log"
  grep -E '^(summary|totals):' "$salida/$nombre.out" | head -n 1 | awk '{print $2}'
}

campo() { awk -v c="$1" '$1 == c {print $2}' "$2"; }

# Building the corpus evaluates too (the stimuli): a run without the passes over the
# corpus counts those evaluations alone, and the difference is the passes'.
ir_con=$(contar evaluar 'CEvaluador::Evaluar(*' evaluar "$pasadas")
ir_sin=$(contar evaluar-sin 'CEvaluador::Evaluar(*' evaluar 0)
ir_evaluar=$((ir_con - ir_sin))
evaluaciones=$(campo evaluaciones "$salida/evaluar.txt")
por_evaluar=$(awk -v i="$ir_evaluar" -v n="$evaluaciones" 'BEGIN {printf "%.1f", i / n}')
echo "Evaluar: $por_evaluar instructions per call ($ir_evaluar over $evaluaciones evaluations" \
  "of $(campo textos "$salida/evaluar.txt") texts; result hash $(campo hash "$salida/evaluar.txt"))"

if [ "$muparser" -eq 0 ]; then
  echo "muparser: skipped"
elif "$driver" muparser 0 >/dev/null 2>&1; then
  # Building the corpus does not call EvaluarConMuparser: all it counts is the passes'.
  ir_mu=$(contar muparser '*EvaluarConMuparser*' muparser "$pasadas")
  n_mu=$(campo evaluaciones "$salida/muparser.txt")
  awk -v i="$ir_mu" -v n="$n_mu" -v e="$por_evaluar" 'BEGIN {
    printf "muparser: %.1f instructions per SetExpr and Eval, %.1f times those of Evaluar\n",
      i / n, i / n / e }'
else
  echo "muparser: not in this build"
fi

ir_mundo=$(contar mundo 'CorrerSemilla(*' mundo)
echo "world of seed 0, set-up to end, printing discarded: $ir_mundo instructions"

# The survey in the random source's order, a world at a time once its caches are filled:
# the positions from 10000 to 30000 of the cycle from seed 0, a whole run of 30000 less one
# of 10000 (the compiler splits the survey's code into pieces that a count inside one
# function would leave out).
contar_todo() {
  local nombre=$1
  shift
  valgrind --tool=callgrind "--callgrind-out-file=$salida/$nombre.out" "$driver" "$@" \
    >"$salida/$nombre.txt" 2>"$salida/$nombre.log"
  grep -E '^(summary|totals):' "$salida/$nombre.out" | head -n 1 | awk '{print $2}'
}
ir_orden_30=$(contar_todo orden-30 orden 0 30000)
ir_orden_10=$(contar_todo orden-10 orden 0 10000)
awk -v a="$ir_orden_30" -v b="$ir_orden_10" 'BEGIN {
  printf "survey in order: %.0f instructions per world (positions 10000 to 29999 from seed 0)\n",
    (a - b) / 20000 }'
grep '^aciertos_' "$salida/orden-30.txt" | awk '{printf "  %s: %s %% found, %s computed\n", substr($1, 10), $2, $3}'

# The numeric survey, seeds 0 to 2999 less seeds 0 to 999, a whole run each.
ir_semillas_3=$(contar_todo semillas-3 semillas 0 3000)
ir_semillas_1=$(contar_todo semillas-1 semillas 0 1000)
awk -v a="$ir_semillas_3" -v b="$ir_semillas_1" 'BEGIN {
  printf "numeric survey: %.0f instructions per world (seeds 1000 to 2999, 64 at a time)\n",
    (a - b) / 2000 }'

tope_evaluar=400
tope_mundo=1500000
if [ "$comprobar" -eq 1 ]; then
  if awk -v p="$por_evaluar" -v m="$ir_mundo" -v te="$tope_evaluar" -v tm="$tope_mundo" \
    'BEGIN { exit !(p > te || m > tm) }'; then
    echo "== over budget: at most $tope_evaluar instructions per Evaluar and $tope_mundo per world"
    exit 1
  fi
  echo "== within budget: at most $tope_evaluar instructions per Evaluar and $tope_mundo per world"
fi
