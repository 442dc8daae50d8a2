#!/usr/bin/env bash
# Checks the layers in the #include lines: platform includes only platform; runtime only platform
# and runtime; qubra never includes wirkon and wirkon never qubra. Inside qubra and inside wirkon a
# folder includes only itself and the folders below it in qubra_order and wirkon_order. Tests and
# benchmarks obey the rule of the folder they mirror (tests/qubra/output/... is qubra/output).
# tools/ and the end-to-end tests below, which drive both programs together, are exempt; the
# main-window tests below drive a lower folder's unit in the real main window and are exempt
# from the order inside qubra only.
# Relative includes ("../x.h") count by the file they name. Prints each break and exits 1 if
# there is one.
# Usage: tools/check-includes.sh [repository root]
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root"

end_to_end=(
  tests/wirkon/generator/kp_kernlauf_test.cpp
)

# The folders of each program from the bottom up; folders on one line are peers and include
# neither each other.
qubra_order=(
  "base"
  "files"
  "coreprogram elements"
  "devices"
  "runcontrol"
  "frame"
  "output"
  "editors"
  "dialogs"
  "project"
  "main"
)
wirkon_order=(
  "core"
  "symbols"
  "generator"
  "boxes"
  "files"
  "dialoge dokumentdialoge"
  "editor"
  "programm"
)

# Tests of lower folders that drive their unit inside the real main window (runs of core
# programs, the menus, the activation of windows) or with a window of a higher folder.
main_window_tests=(
  tests/qubra/dialogs/bmpdialog_test.cpp
  tests/qubra/dialogs/fqubeig_test.cpp
  tests/qubra/dialogs/reihenvektorseitenlauf_test.cpp
  tests/qubra/dialogs/skalaseitelauf_test.cpp
  tests/qubra/dialogs/startdialog_test.cpp
  tests/qubra/dialogs/videoseite_test.cpp
  bench/qubra/dialogs/videoseite_bench.cpp
  tests/qubra/dialogs/waszuerstladen_test.cpp
  tests/qubra/dialogs/uhrseitelauf_test.cpp
  tests/qubra/editors/editorfenster_test.cpp
  tests/qubra/editors/varwindowlauf_test.cpp
  tests/qubra/frame/menueleiste_test.cpp
  tests/qubra/output/anzeigeinstrumentlauf_test.cpp
  tests/qubra/output/ausgabebefehllauf_test.cpp
  tests/qubra/output/ausgabelauffixture.h
  tests/qubra/output/bereichslauf_test.cpp
  tests/qubra/output/ebenenlauf_test.cpp
  tests/qubra/output/editierfixture.h
  tests/qubra/output/elementbefehle_test.cpp
  tests/qubra/output/elementbefehllauf_test.cpp
  tests/qubra/output/gedit_test.cpp
  tests/qubra/output/geditfixture.h
  tests/qubra/output/geditlauf_test.cpp
  tests/qubra/output/geditvideoslauf_test.cpp
  tests/qubra/output/pfeilformenlauf_test.cpp
  tests/qubra/output/reihenvektorlauf_test.cpp
  tests/qubra/output/schieberlauf_test.cpp
  tests/qubra/output/schieberleiste_test.cpp
  tests/qubra/output/uhrtextskalalauf_test.cpp
  tests/qubra/output/variablenbereinigunglauf_test.cpp
  tests/qubra/project/fspeichern_test.cpp
  tests/qubra/project/modulbefehle_test.cpp
  tests/qubra/project/projektbefehle_test.cpp
  tests/qubra/project/projektdateilauf_test.cpp
  tests/qubra/project/hauptfensterlage_test.cpp
)

# The layer of path $2 into variable $1: its first folder, tests/ and bench/ taken off; the tests'
# own support code (tests/support) serves every layer.
layer_of() {
  local p=${2#tests/}
  p=${p#bench/}
  printf -v "$1" '%s' "${p%%/*}"
}

# The folder of path $2 into variable $1: its second folder, tests/ and bench/ taken off.
folder_of() {
  local p=${2#tests/}
  p=${p#bench/}
  p=${p#*/}
  printf -v "$1" '%s' "${p%%/*}"
}

# The level of each folder as "program/folder".
declare -A level
for i in "${!qubra_order[@]}"; do
  for f in ${qubra_order[$i]}; do level[qubra/$f]=$i; done
done
for i in "${!wirkon_order[@]}"; do
  for f in ${wirkon_order[$i]}; do level[wirkon/$f]=$i; done
done

# Whether folder $2 of program $1 may include a header of its folder $3; a folder missing from
# the order may include nothing of another folder, nor be included by one.
folder_allowed() {
  [[ $2 == "$3" ]] && return 0
  [[ -n ${level[$1/$2]:-} && -n ${level[$1/$3]:-} ]] || return 1
  ((level[$1/$3] < level[$1/$2]))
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
    continue
  fi
  [[ $from == "$to" && ($from == qubra || $from == wirkon) ]] || continue
  for e in "${main_window_tests[@]}"; do
    [[ $file == "$e" ]] && continue 2
  done
  folder_of from_folder "$file"
  folder_of to_folder "$target"
  if ! folder_allowed "$from" "$from_folder" "$to_folder"; then
    echo "$file:$line: $from/$from_folder must not include $target" >&2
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
