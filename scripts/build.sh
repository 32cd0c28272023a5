#!/usr/bin/env bash
# Configures and builds everything into build/ (Release with debug info).
# Extra arguments go to CMake's configure step (-DTESSARO_BENCHMARKS=ON ...).
set -euo pipefail
usage() {
  cat <<'USAGE'
usage: scripts/build.sh [--help]
Installs what is missing (scripts/setup.sh), then configures and builds
everything into build/ (RelWithDebInfo, Ninja).
USAGE
}
case "${1-}" in
  -h | --help) usage; exit 0 ;;
esac
if [ $# -gt 0 ]; then
  echo "build.sh: unknown option or argument: $1" >&2
  usage >&2
  exit 2
fi
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build build -j"$(nproc)"
