#!/usr/bin/env bash
# Checks the layers in the #include lines: platform includes only platform; runtime only platform
# and runtime; qubra never includes wirkon and wirkon never qubra. Tests and benchmarks obey the
# rule of the folder they mirror (tests/qubra/... is qubra). tools/ and the end-to-end tests
# below, which drive both programs together, are exempt. Relative includes ("../x.h") count by
# the file they name. Prints each break and exits 1 if there is one.
# Usage: tools/check-includes.sh [repository root]
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root"

end_to_end=(
  tests/wirkon/generator/kp_kernlauf_test.cpp
)

# The layer of path $2 into variable $1: its first folder, tests/ and bench/ taken off; the tests'
# own support code (tests/support) serves every layer.
layer_of() {
  local p=${2#tests/}
  p=${p#bench/}
  printf -v "$1" '%s' "${p%%/*}"
}

# Whether code of layer $1 may include a header of layer $2.
allowed() {
  [[ $2 == support ]] && return 0
  case "$1" in
    platform) [[ $2 == platform ]] ;;
    runtime) [[ $2 == platform || $2 == runtime ]] ;;
    qubra) [[ $2 != wirkon ]] ;;
    wirkon) [[ $2 != qubra ]] ;;
    *) true ;;
  esac
}

is_project_path() {
  case "${1%%/*}" in
    platform | runtime | qubra | wirkon | tools | tests | bench) return 0 ;;
  esac
  return 1
}

breaks=0
while IFS=: read -r file line target; do
  for e in "${end_to_end[@]}"; do
    [[ $file == "$e" ]] && continue 2
  done
  if [[ $target == ./* || $target == ../* ]]; then
    target=$(realpath -m --relative-to="$root" "$(dirname "$file")/$target")
  fi
  is_project_path "$target" || continue
  layer_of from "$file"
  layer_of to "$target"
  if ! allowed "$from" "$to"; then
    echo "$file:$line: $from must not include $target" >&2
    breaks=$((breaks + 1))
  fi
done < <(find platform runtime qubra wirkon tests bench -type f \
           \( -name '*.h' -o -name '*.hpp' -o -name '*.c' -o -name '*.cc' -o -name '*.cpp' \) \
           2>/dev/null | sort |
         xargs -r awk 'match($0, /^[ \t]*#[ \t]*include[ \t]*["<][^">]+[">]/) {
                         t = substr($0, RSTART, RLENGTH); sub(/^[^"<]*["<]/, "", t); sub(/.$/, "", t)
                         print FILENAME ":" FNR ":" t }')

if ((breaks > 0)); then
  echo "check-includes: $breaks include(s) break the layers" >&2
  exit 1
fi
echo "check-includes: layers kept"
