#!/usr/bin/env bash
# Checks that every relative link of every Markdown file under the given folders (an
# installed documentation folder) names a file that is there: inline links and images,
# ](PATH) or ](PATH "TITLE"), reference definitions, [NAME]: PATH, and the src and href
# of HTML tags. Addresses, absolute paths and places in the same file are not checked.
# Prints each dead link; exit status 1 when there is one, 2 when a folder holds no
# Markdown file at all.
# Usage: enlaces.sh FOLDER...
set -euo pipefail
muertos=0
for carpeta in "$@"; do
  mapfile -t ficheros < <(find "$carpeta" -name '*.md' | sort)
  if [ "${#ficheros[@]}" -eq 0 ]; then
    echo "no Markdown file under $carpeta"
    exit 2
  fi
  for fichero in "${ficheros[@]}"; do
    base=$(dirname "$fichero")
    while IFS= read -r enlace; do
      ruta=${enlace%%#*}
      case $ruta in
      '' | /* | [a-zA-Z]*:*) continue ;;
      esac
      if [ ! -f "$base/$ruta" ]; then
        echo "$fichero: dead link $enlace"
        muertos=$((muertos + 1))
      fi
    done < <(grep -oE '\]\([^) ]+|^\[[^]]+\]: *[^ ]+|(src|href)="[^"]+"' "$fichero" |
      sed -E 's/^\]\(//; s/^\[[^]]+\]: *//; s/^(src|href)="//; s/"$//')
  done
done
[ "$muertos" -eq 0 ]
