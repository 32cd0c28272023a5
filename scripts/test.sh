#!/usr/bin/env bash
# The test command (CI runs exactly this, through .ci/run): checks the
# repository's top-level entries and the format of the changed lines, sets up,
# builds (with the benchmarks, warnings as errors) and runs every test, then
# the worker suite under ThreadSanitizer, the programs and the sanitized suite
# again under AddressSanitizer and UndefinedBehaviorSanitizer (clang), and the
# fuzz targets.
set -euo pipefail
usage() {
  cat <<'USAGE'
usage: scripts/test.sh [--help]
Checks the top-level entries (.ci/check-top-level) and the format of the
changed lines (scripts/check-format.sh), sets up, builds (scripts/build.sh)
and runs every test with ctest (twice as many at once as there are CPUs,
eight at least), widgets offscreen, then the worker suite under
ThreadSanitizer (scripts/tsan.sh), the sanitized suite built with clang under
AddressSanitizer and UndefinedBehaviorSanitizer (scripts/asan.sh) and the fuzz
targets, linked against that build, 20 s each, several at once
(scripts/fuzz.sh).
USAGE
}
case "${1-}" in
  -h | --help) usage; exit 0 ;;
esac
if [ $# -gt 0 ]; then
  echo "test.sh: unknown option or argument: $1" >&2
  usage >&2
  exit 2
fi
cd "$(dirname "$0")/.."
bash .ci/check-top-level
bash scripts/setup.sh
bash scripts/check-format.sh
# Widgets offscreen and a private runtime folder, also for the test discovery
# that runs while building.
export QT_QPA_PLATFORM=offscreen
if [ -z "${XDG_RUNTIME_DIR-}" ] || [ ! -d "$XDG_RUNTIME_DIR" ] || [ ! -O "$XDG_RUNTIME_DIR" ]; then
  XDG_RUNTIME_DIR="$(mktemp -d)"
  export XDG_RUNTIME_DIR
fi
chmod 700 "$XDG_RUNTIME_DIR"
bash scripts/build.sh -DTESSARO_BENCHMARKS=ON -DTESSARO_WERROR=ON
# Most tests wait (for a device's answer, a timer, a program they started)
# more than they compute: twice as many run at once as there are CPUs, eight
# at least, so that the CPUs stay busy.
test_jobs=$(($(nproc) * 2))
[ "$test_jobs" -ge 8 ] || test_jobs=8
(cd build && ctest --output-on-failure -j"$test_jobs" --timeout 300)
# The player's worker suite under ThreadSanitizer (build-tsan/).
bash scripts/tsan.sh
# The programs and the tests of what reads the bus, files and typed text with
# clang under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/).
bash scripts/asan.sh
# The fuzz targets, built in build-asan/ too, for a bounded time each.
bash scripts/fuzz.sh
