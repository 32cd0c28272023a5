#!/usr/bin/env bash
# Configures and builds into build/ (Release with debug info): everything, or
# only the targets named. Extra -D arguments go to CMake's configure step
# (-DTESSARO_BENCHMARKS=ON ...).
set -euo pipefail
usage() {
  cat <<'USAGE'
usage: scripts/build.sh [--help] [-j N | --jobs N] [--target NAME]... [-DNAME=VALUE ...]
Installs what is missing (scripts/setup.sh), then configures and builds
everything into build/ (RelWithDebInfo, Ninja), or only the targets named by
--target (repeatable). -j N (--jobs N) sets the build jobs (default: the
number of CPUs). -D settings go to CMake (-DTESSARO_BENCHMARKS=ON builds the
benchmarks, -DTESSARO_WERROR=ON treats warnings as errors).
USAGE
}
jobs="$(nproc)"
targets=()
defines=()
number() { [[ "$2" =~ ^[1-9][0-9]*$ ]] || { echo "build.sh: $1 needs a positive number" >&2; exit 2; }; }
while [ $# -gt 0 ]; do
  case "$1" in
    -h | --help) usage; exit 0 ;;
    -j | --jobs)
      [ $# -ge 2 ] || { echo "build.sh: $1 needs a value" >&2; exit 2; }
      number "$1" "$2"; jobs="$2"; shift 2 ;;
    -j?*) number -j "${1#-j}"; jobs="${1#-j}"; shift ;;
    --target)
      [ $# -ge 2 ] || { echo "build.sh: --target needs a value" >&2; exit 2; }
      targets+=("$2"); shift 2 ;;
    -D?*=*) defines+=("$1"); shift ;;
    *)
      echo "build.sh: unknown option or argument: $1" >&2
      usage >&2
      exit 2
      ;;
  esac
done
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${defines[@]+"${defines[@]}"} >/dev/null
cmake --build build -j"$jobs" ${targets[@]+--target "${targets[@]}"}
