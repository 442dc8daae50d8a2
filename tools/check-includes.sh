#!/usr/bin/env bash
# Checks the layers in the #include lines: platform includes only platform; runtime only platform
# and runtime; qubra never includes wirkon and wirkon never qubra; inside qubra, the dialogs' place
# (qubra_allowed below). Tests and benchmarks obey the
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

# Inside qubra, as far as its order is enforced yet: qubra/dialogs lies above the elements, the
# core-program logic, the devices and the output windows, and below the project file and the main
# window, of whose folder it sees only the shared helpers. $1 includes $2 (both paths from the
# root, tests/ and bench/ taken off).
qubra_folder_of() {
  local p=${2#qubra/}
  printf -v "$1" '%s' "${p%%/*}"
}
qubra_allowed() {
  local from to
  qubra_folder_of from "$1"
  qubra_folder_of to "$2"
  case "$from" in
    elements | coreprogram | devices | output) [[ $to != dialogs ]] ;;
    dialogs)
      case "$to" in
        project) false ;;
        main) [[ $2 =~ ^qubra/main/(qubglob|lvutils|ausgabewerte|nachrichten|messdienste)\.h$ ]] ;;
        *) true ;;
      esac
      ;;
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
  elif [[ $from == qubra && $to == qubra ]]; then
    from_path=${file#tests/}
    from_path=${from_path#bench/}
    to_path=${target#tests/}
    to_path=${to_path#bench/}
    if ! qubra_allowed "$from_path" "$to_path"; then
      echo "$file:$line: ${from_path%/*} must not include $target" >&2
      breaks=$((breaks + 1))
    fi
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
