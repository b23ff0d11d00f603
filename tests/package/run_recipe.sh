#!/usr/bin/env bash
# Runs a recipe of a guide as a reader would: the fenced block after the
# line "<!-- recipe NAME -->", in an empty folder, every command checked.
# The variables the guide names (PREFIX, ZIP) come as NAME=VALUE arguments,
# and nothing else of the caller's shell: no library path, no pkg-config path.
#   run_recipe.sh GUIDE NAME WORK [VARIABLE=VALUE...]
set -euo pipefail
guide=$1 name=$2 work=$3
shift 3

recipe=$(awk -v name="$name" '
  $0 == "<!-- recipe " name " -->" { wanted = 1; next }
  wanted && /^```/ { if (inside) exit; inside = 1; next }
  inside { print }' "$guide")
if [ -z "$recipe" ]; then
  echo "recipe: $guide has no recipe \"$name\"" >&2
  exit 1
fi

rm -rf "$work"
mkdir -p "$work"
# Wine's own variables stay: they say where its prefix is, not where the library is.
wine_environment=()
for variable in WINEPREFIX WINEDEBUG WINEDLLOVERRIDES WINESERVER; do
  if [ -n "${!variable:-}" ]; then wine_environment+=("$variable=${!variable}"); fi
done
if ! (cd "$work" && env -i HOME="$HOME" PATH="$PATH" "${wine_environment[@]}" "$@" \
    bash -euo pipefail -c "$recipe") >"$work.log" 2>&1; then
  cat "$work.log" >&2
  echo "recipe: \"$name\" of $guide fails (its output above, in $work.log)" >&2
  exit 1
fi
echo "recipe \"$name\" runs:"
cat "$work.log"
