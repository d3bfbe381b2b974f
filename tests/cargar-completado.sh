# Sourced by the completion tests: loads bash-completion, as bash does, then the completion
# script given as the test's first argument. Exits 77 (skipped) without bash-completion.
# Usage: . cargar-completado.sh "$@"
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
