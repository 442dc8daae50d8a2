#!/usr/bin/env bash
# Installs what is needed, builds what running needs (the programs, the core program's runtime
# libraries, the compiler driver and the Pascal units) and starts the main program. The tests
# and benchmarks are built by the test command (.ci/run).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "qubra braucht eine grafische Sitzung: weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt." >&2
  exit 1
fi
bash tools/install-deps.sh
# A new build folder compiles at -O2, which costs the first build far less CPU time than -O3.
# An existing folder keeps its flags (tools/build.sh, CI and the benchmarks use -O3), so a start
# never recompiles everything.
opt=()
if [ ! -f build/CMakeCache.txt ]; then
  opt=(-DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG")
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "${opt[@]}" >/dev/null
targets=(qubra qubmess qubmath qubbox tpcw)
available=$(cmake --build build --target help)
for t in wirkon qub_pascal_units; do
  if grep -q "^$t:" <<<"$available"; then targets+=("$t"); fi
done
cmake --build build -j"$(nproc)" --target "${targets[@]}"
exec build/bin/qubra "$@"
