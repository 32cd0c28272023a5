#!/usr/bin/env bash
# Builds the player's worker suite (the playlist cache, the worker pool and
# the status poll against simulated players) with ThreadSanitizer in
# build-tsan/, with only the libraries it needs, and runs it.
# scripts/test.sh runs it after the other tests.
set -euo pipefail
usage() {
  cat <<'USAGE'
usage: scripts/tsan.sh [--help]
Builds test_player_workers with ThreadSanitizer in build-tsan/ (the bus, data
and player libraries and the simulated devices only) and runs it; a data race
or a lock-order inversion fails it. The suppressions for Qt's own code are in
tests/audio/player/workers/tsan.supp.
USAGE
}
case "${1-}" in
  -h | --help) usage; exit 0 ;;
esac
if [ $# -gt 0 ]; then
  echo "tsan.sh: unknown option or argument: $1" >&2
  usage >&2
  exit 2
fi
cd "$(dirname "$0")/.."
out=build-tsan
# -O1 and line tables only: a quicker build whose reports still name lines.
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
  -DTESSARO_TSAN=ON >/dev/null
cmake --build "$out" -j"$(nproc)" --target test_player_workers >/dev/null
export QT_QPA_PLATFORM=offscreen
if [ -z "${XDG_RUNTIME_DIR-}" ] || [ ! -d "$XDG_RUNTIME_DIR" ] || [ ! -O "$XDG_RUNTIME_DIR" ]; then
  XDG_RUNTIME_DIR="$(mktemp -d)"
  export XDG_RUNTIME_DIR
fi
chmod 700 "$XDG_RUNTIME_DIR"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/audio/player/workers/tsan.supp ${TSAN_OPTIONS-}"
# ThreadSanitizer knows only some address layouts; without address
# randomisation its shadow memory always fits.
setarch "$(uname -m)" -R "$out/tests/audio/player/workers/test_player_workers" --gtest_brief=1
