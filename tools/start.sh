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
# The package check and the configure run again only when what they depend on changed: the
# package list (this script's sibling) or the installed packages. Changed CMakeLists make ninja
# configure again by itself.
packages_state() {
  echo "$(sha256sum tools/install-deps.sh) $(stat -c %Y /var/lib/dpkg/status 2>/dev/null)"
}
stamp=build/.install-deps
configure=false
if [ "$(cat "$stamp" 2>/dev/null)" != "$(packages_state)" ]; then
  bash tools/install-deps.sh
  configure=true
fi
[ -f build/build.ninja ] || configure=true
if $configure; then
  # clang builds the programs in about half the CPU time of g++ (a faster front end, and
  # precompiled headers read lazily). A build folder keeps the compiler it was first configured
  # with.
  compiler=()
  if [ ! -f build/CMakeCache.txt ] && command -v clang >/dev/null && command -v clang++ >/dev/null; then
    compiler=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
  fi
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "${compiler[@]}" >/dev/null
  packages_state >"$stamp"
fi
targets=(qubra qubmess qubmath qubbox tpcw)
# The model editor and the Pascal units exist where their tools were found; asking cmake for its
# target list would cost a second.
for t in wirkon qub_pascal_units; do
  if grep -q "^build $t: phony" build/build.ninja; then targets+=("$t"); fi
done
cmake --build build -j"$(nproc)" --target "${targets[@]}"
exec build/bin/qubra "$@"
