#!/usr/bin/env bash
# The sanitizer build: the product, its tests and the fuzz targets with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/, and the
# tests of the code that reads the bus, files and typed text, the programs and
# their threads run there (every test with --all). A memory error, a leak or
# undefined behaviour fails the test that met it. scripts/test.sh runs it
# after the other tests; scripts/fuzz.sh builds its targets here too.
set -euo pipefail
usage() {
  cat <<'USAGE'
usage: scripts/asan.sh [--help] [-j N | --jobs N] [--all] [--build-only] [--target NAME]... [-R REGEX]
Builds the programs, the tests of the sanitized suite and the fuzz targets in
build-asan/ with clang, AddressSanitizer and UndefinedBehaviorSanitizer
(RelWithDebInfo at -O1), then runs those tests with ctest, widgets offscreen.
The sanitized suite is the tests under tests/core, tests/media,
tests/videoclient, tests/audio, tests/settings/music and tests/tools: the bus,
the data, files and typed text, the programs and their threads. The pages'
and settings pages' own tests run in the main build only, unless --all.
A memory error, a leak or undefined behaviour fails the run: each report is written to
build-asan/sanitizer-reports/ (also those of the programs the tests start)
and printed at the end.

  -j N, --jobs N  build jobs (default: the number of CPUs); twice as many
                  tests run at once, eight at least (most of them wait)
  --all           build and run every test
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
all=0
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
    --all) all=1; shift ;;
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
# The sanitized suite by the tests' folder labels (cmake/TessaroTest.cmake).
suite='^(core|media|videoclient|audio|settings/music|tools)(/|$)'
suite_build=0
if [ "$all" -eq 0 ] && [ ${#targets[@]} -eq 0 ]; then suite_build=1; fi

cd "$(dirname "$0")/.."
if ! command -v clang++ >/dev/null 2>&1; then
  echo "asan: clang++ not found, the sanitizer build is skipped (bash scripts/setup.sh installs it)"
  exit 0
fi

# Every test runs under the sanitizers. The groups below run apart, each with
# one check of AddressSanitizer turned off and with leak suppressions of
# their own, for a reason outside this code. An entry is: a ctest name
# pattern, an ASAN_OPTIONS setting, a suppression file in tests/sanitizers/.
relaxed=(
  # Qt WebEngine: Chromium inside frees some of its own objects through a base
  # without a virtual destructor (new-delete-type-mismatch, every frame in
  # libQt6WebEngineCore) and keeps objects until the process ends.
  '^CameraBrowserTest\.' new_delete_type_mismatch=0 lsan-webengine.supp
  # The same for the community link pages' web view, and for the program
  # tests that open those pages.
  '^(LinkWeb|InfoProgram)\.' new_delete_type_mismatch=0 lsan-webengine.supp
)

# The sanitizers' settings, for the tests and for what runs while building
# (the test discovery and the fuzz seed writer). Leaks are checked; those of
# system libraries are suppressed by name in the checked-in file.
repo="$PWD"
supp="$repo/tests/sanitizers"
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
# Warnings are errors in the main build (gcc); clang's own warnings are
# counted here and kept in build.log, but do not stop the sanitizer run.
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" -DCMAKE_CXX_COMPILER=clang++ \
  -DTESSARO_SANITIZE=ON -DTESSARO_WERROR=OFF >/dev/null
# The suite's build: its tests' folders, the programs and tools they start,
# the fuzz targets.
if [ "$suite_build" -eq 1 ]; then
  mapfile -t targets < <(sed -n 's/^build \([a-z_/]*\/all\):.*/\1/p' "$out/build.ninja" |
    grep -E '^(tests/(core|media|videoclient|audio|settings/music|tools|fuzz)(/.*)?|apps/[a-z]+|tools/[a-z]+)/all$')
fi
cmake --build "$out" -j"$jobs" ${targets[@]:+--target "${targets[@]}"} >"$out/build.log" 2>&1 || {
  grep -E -B2 -A20 'error|FAILED' "$out/build.log" | head -n 200 >&2
  echo "asan: the build failed (log: $out/build.log)" >&2
  exit 1
}
warnings=$(grep -c ': warning: ' "$out/build.log" || true)
echo "asan: built in $out/ (clang warnings: ${warnings:-0}, in $out/build.log)"
[ "$build_only" -eq 1 ] && exit 0

# Each report goes to a file of its own (sanitizer-reports/), also those of
# the programs the tests start (the panel, Vidalko, busdev), whose standard
# error a test may not show: any report fails the run and is printed.
reports="$repo/$out/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
export ASAN_OPTIONS="$ASAN_OPTIONS:log_path=$reports/report:log_exe_name=1"
export UBSAN_OPTIONS="$UBSAN_OPTIONS:log_path=$reports/report:log_exe_name=1"

# Most tests wait more than they compute: twice as many run at once as
# there are build jobs, eight at least.
test_jobs=$((jobs * 2))
[ "$test_jobs" -ge 8 ] || test_jobs=8
args=(--output-on-failure -j"$test_jobs" --timeout 600)
[ -n "$regex" ] && args+=(-R "$regex")
[ "$all" -eq 1 ] || args+=(-L "$suite")
patterns=()
for ((i = 0; i < ${#relaxed[@]}; i += 3)); do patterns+=("${relaxed[i]}"); done
# The tests that draw with OpenGL on an X display load Mesa's software driver,
# which is unloaded before LeakSanitizer looks: the blocks its globals still
# hold then look lost. They run apart with the driver kept loaded
# (preloaded), so those blocks are seen as held; nothing is suppressed.
gl_tests='^Program\.(OnAnXDisplay|WhileLibmpvLoads)'
gl_driver=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1 || true)
patterns+=("$gl_tests")
status=0
[ ${#patterns[@]} -eq 0 ] || args+=(-E "$(IFS='|'; echo "${patterns[*]}")")
(cd "$out" && ctest "${args[@]}") || status=1
selected=""
[ -z "$regex" ] || selected=$(cd "$out" && ctest -N -R "$regex" | sed -n 's/^ *Test *#[0-9]*: //p')
args=(--output-on-failure -j"$test_jobs" --timeout 600)
[ "$all" -eq 1 ] || args+=(-L "$suite")
for ((i = 0; i < ${#relaxed[@]}; i += 3)); do
  # With -R: the whole group when -R selects one of its tests.
  if [ -n "$regex" ] && ! grep -Eq -- "${relaxed[i]}" <<<"$selected"; then continue; fi
  # LeakSanitizer takes one file: the common suppressions and the group's.
  # Qt WebEngine on an X display (the program tests' pages under xvfb-run)
  # draws with Mesa's software driver too: kept loaded as above.
  cat "$supp/lsan.supp" "$supp/${relaxed[i + 2]}" >"$out/${relaxed[i + 2]}"
  (cd "$out" && ASAN_OPTIONS="$ASAN_OPTIONS:${relaxed[i + 1]}" \
    LSAN_OPTIONS="$LSAN_OPTIONS:suppressions=$repo/$out/${relaxed[i + 2]}" \
    LD_PRELOAD="$gl_driver${LD_PRELOAD:+:$LD_PRELOAD}" ctest "${args[@]}" -R "${relaxed[i]}") ||
    status=1
done
# With -R: the whole group when -R selects one of its tests.
if [ -z "$regex" ] || grep -Eq -- "$gl_tests" <<<"$selected"; then
  gl_args=(--output-on-failure -j"$test_jobs" --timeout 600 -R "$gl_tests")
  [ "$all" -eq 1 ] || gl_args+=(-L "$suite")
  (cd "$out" && LD_PRELOAD="$gl_driver${LD_PRELOAD:+:$LD_PRELOAD}" ctest "${gl_args[@]}") || status=1
fi
for report in "$reports"/report.*; do
  [ -e "$report" ] || continue
  echo "asan: a sanitizer report ($(basename "$report")):" >&2
  head -n 80 "$report" >&2
  status=1
done
exit "$status"
