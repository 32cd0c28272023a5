#!/usr/bin/env bash
# Configures and builds everything into build/ (Release with debug info).
# Extra arguments go to CMake's configure step (-DTESSARO_BENCHMARKS=ON ...).
set -euo pipefail
usage() {
  cat <<'USAGE'
usage: scripts/build.sh [--help] [-DNAME=VALUE ...]
Installs what is missing (scripts/setup.sh), then configures and builds
everything into build/ (RelWithDebInfo, Ninja). -D settings go to CMake
(-DTESSARO_BENCHMARKS=ON builds the benchmarks, -DTESSARO_WERROR=ON treats
warnings as errors).
USAGE
}
case "${1-}" in
  -h | --help) usage; exit 0 ;;
esac
for arg in "$@"; do
  case "$arg" in
    -D?*=*) ;;
    *)
      echo "build.sh: unknown option or argument: $arg" >&2
      usage >&2
      exit 2
      ;;
  esac
done
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build build -j"$(nproc)"
