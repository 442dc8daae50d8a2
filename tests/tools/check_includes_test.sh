#!/usr/bin/env bash
# Runs tools/check-includes.sh on small trees with one include each, then on a copy of the
# repository with a planted qubra -> wirkon include. Usage: check_includes_test.sh <repository>
set -uo pipefail
repo=$(cd "$1" && pwd)
check=$repo/tools/check-includes.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# expectation | including file | include line
cases=(
  "ok   | platform/files/a.cpp          | #include \"platform/text/cp1252.h\""
  "fail | platform/files/a.cpp          | #include \"runtime/qubmess/qubmess.h\""
  "fail | platform/gdi/a.h              | #include \"qubra/main/qubglob.h\""
  "ok   | runtime/tpcw/a.cpp            | #include \"platform/process/winexec.h\""
  "ok   | runtime/tpcw/a.cpp            | #include \"runtime/qubmess/qubmess.h\""
  "fail | runtime/tpcw/a.cpp            | #include \"qubra/coreprogram/generator.h\""
  "fail | runtime/qubmess/a.c           | #include <wirkon/core/syntax.h>"
  "ok   | qubra/main/a.cpp              | #include \"runtime/qubmess/qubmess.h\""
  "fail | qubra/main/a.cpp              | #include \"wirkon/core/syntax.h\""
  "fail | qubra/main/a.cpp              |   #  include \"../../wirkon/core/syntax.h\""
  "ok   | qubra/main/a.cpp              | #include \"../coreprogram/generator.h\""
  "fail | wirkon/symbols/a.h            | #include \"qubra/main/qubglob.h\""
  "ok   | wirkon/symbols/a.h            | #include \"platform/gdi/devicecontext.h\""
  "fail | tests/platform/text/a_test.cpp | #include \"qubra/project/qubsave.h\""
  "ok   | tests/platform/text/a_test.cpp | #include \"tests/support/testenv.h\""
  "fail | tests/qubra/main/a_test.cpp   | #include \"tests/wirkon/generator/modell.h\""
  "fail | bench/wirkon/symbols/a.cpp    | #include \"qubra/main/qubglob.h\""
  "ok   | tools/kernsim/a.cpp           | #include \"qubra/main/nachrichten.h\""
  "ok   | tests/wirkon/generator/kp_kernlauf_test.cpp | #include \"qubra/main/qubrain.h\""
  "ok   | qubra/main/a.cpp              | #include <QWidget>"
  "ok   | platform/video/a.cpp          | #include \"platform/audio/audiosink.h\""
  "fail | platform/video/a.h            | #include \"qubra/elements/elementarten.h\""
  "fail | platform/audio/a.cpp          | #include \"runtime/qubmess/qubmess.h\""
  "fail | tests/platform/video/a_test.cpp | #include \"qubra/elements/elementarten.h\""
  "ok   | qubra/dialogs/a.cpp           | #include \"qubra/output/gedit.h\""
  "ok   | qubra/dialogs/a.cpp           | #include \"qubra/elements/elementmarken.h\""
  "ok   | qubra/dialogs/a.cpp           | #include \"qubra/main/lvutils.h\""
  "fail | qubra/dialogs/a.cpp           | #include \"qubra/main/qubrain.h\""
  "fail | qubra/dialogs/a.h             | #include \"qubra/project/qubsave.h\""
  "fail | qubra/output/a.cpp            | #include \"qubra/dialogs/frpunktverbindung.h\""
  "fail | qubra/elements/a.h            | #include \"../dialogs/verbindungslisten.h\""
  "fail | tests/qubra/output/a_test.cpp | #include \"qubra/dialogs/verbindungslisten.h\""
  "fail | tests/qubra/dialogs/a_test.cpp | #include \"tests/qubra/main/lauffixture.h\""
  "ok   | tests/qubra/dialogs/a_test.cpp | #include \"tests/qubra/output/geditfixture.h\""
  "ok   | qubra/main/a.cpp              | #include \"qubra/dialogs/frpunktverbindung.h\""
  "ok   | qubra/project/a.cpp           | #include \"qubra/dialogs/frpunktverbindung.h\""
)

for c in "${cases[@]}"; do
  IFS='|' read -r expect file line <<<"$c"
  expect=${expect// /}
  file=$(echo "$file" | xargs)
  tree=$scratch/tree
  rm -rf "$tree"
  mkdir -p "$tree/$(dirname "$file")"
  printf '%s\n' "$line" >"$tree/$file"
  if bash "$check" "$tree" >/dev/null 2>&1; then got=ok; else got=fail; fi
  [[ $got == "$expect" ]] || fail "$file with '$line': expected $expect, got $got"
done

# A copy of the repository passes; planting a qubra -> wirkon include makes it fail and name
# the line.
copy=$scratch/copy
mkdir -p "$copy"
for d in platform runtime qubra wirkon tests bench tools; do
  cp -r "$repo/$d" "$copy/"
done
bash "$check" "$copy" >/dev/null 2>&1 || fail "the unchanged copy breaks the layers"
victim=$(cd "$copy" && ls qubra/main/*.cpp | head -n 1)
echo '#include "wirkon/core/syntax.h"' >>"$copy/$victim"
lines=$(wc -l <"$copy/$victim")
if out=$(bash "$check" "$copy" 2>&1); then
  fail "the planted include in $victim passes"
elif ! grep -qF "$victim:$lines: qubra must not include wirkon/core/syntax.h" <<<"$out"; then
  fail "the report does not name the planted line: $out"
fi

if ((failures > 0)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "all cases passed"
