#!/usr/bin/env bash
# The sanitizer build: the whole product, its tests and the fuzz targets with
# clang, AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/, and
# every test run there. A memory error, a leak or undefined behaviour fails
# the test that met it. scripts/test.sh runs it after the other tests;
# scripts/fuzz.sh builds its targets here too.
set -euo pipefail
usage() {
  cat <<'USAGE'
usage: scripts/asan.sh [--help] [-j N | --jobs N] [--build-only] [--target NAME]... [-R REGEX]
Builds the product, its tests and the fuzz targets in build-asan/ with clang,
AddressSanitizer and UndefinedBehaviorSanitizer (RelWithDebInfo at -O1), then
runs the tests with ctest, widgets offscreen. A memory error, a leak or
undefined behaviour fails the test.

  -j N, --jobs N  build and test jobs (default: the number of CPUs)
  --build-only    build, run no test
  --target NAME   build only this target (repeatable; implies no test run
                  unless -R is given)
  -R REGEX        run only the tests whose names match
  -h, --help      this text

Leaks inside system libraries (fontconfig, GLib, Mesa, libmpv's and Qt
WebEngine's dependencies) are suppressed by tests/sanitizers/lsan.supp, which
names each of them; leaks in the project's own code are reported. The tests
that cannot run under the sanitizers are named in this script with the reason.
Without clang++ the step is skipped (scripts/setup.sh installs it).
USAGE
}

jobs="$(nproc)"
build_only=0
targets=()
regex=""
number() { [[ "$2" =~ ^[1-9][0-9]*$ ]] || { echo "asan.sh: $1 needs a positive number" >&2; exit 2; }; }
while [ $# -gt 0 ]; do
  case "$1" in
    -h | --help) usage; exit 0 ;;
    -j | --jobs)
      [ $# -ge 2 ] || { echo "asan.sh: $1 needs a value" >&2; exit 2; }
      number "$1" "$2"; jobs="$2"; shift 2 ;;
    -j?*) number -j "${1#-j}"; jobs="${1#-j}"; shift ;;
    --build-only) build_only=1; shift ;;
    --target)
      [ $# -ge 2 ] || { echo "asan.sh: --target needs a value" >&2; exit 2; }
      targets+=("$2"); shift 2 ;;
    -R)
      [ $# -ge 2 ] || { echo "asan.sh: -R needs a value" >&2; exit 2; }
      regex="$2"; shift 2 ;;
    *)
      echo "asan.sh: unknown option or argument: $1" >&2
      usage >&2
      exit 2
      ;;
  esac
done
if [ ${#targets[@]} -gt 0 ] && [ -z "$regex" ]; then build_only=1; fi

cd "$(dirname "$0")/.."
if ! command -v clang++ >/dev/null 2>&1; then
  echo "asan: clang++ not found, the sanitizer build is skipped (bash scripts/setup.sh installs it)"
  exit 0
fi

# The tests that do not run under the sanitizers, each with its reason (an
# anchored ctest name pattern per entry). Keep this list short.
excluded=(
)

# The sanitizers' settings, for the tests and for what runs while building
# (the test discovery and the fuzz seed writer). Leaks are checked; those of
# system libraries are suppressed by name in the checked-in file.
supp="$PWD/tests/sanitizers"
export ASAN_OPTIONS="detect_leaks=1:strict_init_order=1:check_initialization_order=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$supp/ubsan.supp${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
if [ -x /usr/lib/llvm-14/bin/llvm-symbolizer ] && [ -z "${ASAN_SYMBOLIZER_PATH-}" ]; then
  export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
fi
# Widgets offscreen and a private runtime folder, also for the test discovery
# that runs while building.
export QT_QPA_PLATFORM=offscreen
if [ -z "${XDG_RUNTIME_DIR-}" ] || [ ! -d "$XDG_RUNTIME_DIR" ] || [ ! -O "$XDG_RUNTIME_DIR" ]; then
  XDG_RUNTIME_DIR="$(mktemp -d)"
  export XDG_RUNTIME_DIR
fi
chmod 700 "$XDG_RUNTIME_DIR"

out=build-asan
# -O1 and line tables only: a quicker build whose reports still name lines.
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" -DCMAKE_CXX_COMPILER=clang++ \
  -DTESSARO_SANITIZE=ON -DTESSARO_WERROR=ON >/dev/null
cmake --build "$out" -j"$jobs" ${targets[@]:+--target "${targets[@]}"} >"$out/build.log" 2>&1 || {
  grep -E -B2 -A20 'error|FAILED' "$out/build.log" | head -n 200
  echo "asan: the build failed (log: $out/build.log)" >&2
  exit 1
}
echo "asan: built in $out/"
[ "$build_only" -eq 1 ] && exit 0

args=(--output-on-failure -j"$jobs" --timeout 600)
[ -n "$regex" ] && args+=(-R "$regex")
if [ ${#excluded[@]} -gt 0 ]; then
  args+=(-E "$(IFS='|'; echo "${excluded[*]}")")
fi
(cd "$out" && ctest "${args[@]}")
