#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in the sanitizer build (build-asan/, through
# scripts/asan.sh, against the same libraries as its tests) and runs each one
# from its seed corpus, several at once. The tests (scripts/test.sh) run each
# for a bounded time; run it by hand with a longer time or a number of inputs
# to fuzz longer.
set -euo pipefail

# Every fuzz target, one a line.
all_targets=(
  fuzz_receive
  fuzz_command_rows
  fuzz_sendout
  fuzz_video_list
  fuzz_player
  fuzz_alarm_record
  fuzz_ini
  fuzz_nuvo
  fuzz_rss
  fuzz_media_library
  fuzz_command_cells
  fuzz_video_search
  fuzz_zone_input
  fuzz_settings_input
  fuzz_music_file
  fuzz_device_input
  fuzz_rs232
  fuzz_startup_advice
  fuzz_cut_off_records
)

usage() {
  cat <<'EOF'
Usage: bash scripts/fuzz.sh [--time SECONDS | --runs N] [-j N] [--target NAME]

Builds the fuzz targets in the sanitizer build, build-asan/ (clang, libFuzzer,
ASan, UBSan; scripts/asan.sh), and runs them, as many at once as -j says.

  --time SECONDS  fuzz each target for this long (default 20)
  --runs N        run each target for N inputs instead of a time
                  (fuzz_zone_input and fuzz_music_file, whose every input
                  writes a file, run a tenth of them)
  -j N            targets run at once (default: the number of CPUs)
  --target NAME   run only this target (one of the list below)
  -h, --help      this text

New inputs that reach new code are kept in build-asan/corpus/<target>, so a
longer run continues from the earlier ones. A failing input is written to
build-asan/artifacts/; replay it with build-asan/tests/fuzz/<target> FILE.
Without clang++ the step is skipped (scripts/setup.sh installs it).

Targets:
EOF
  printf '  %s\n' "${all_targets[@]}"
}

runs=""
seconds=20
jobs="$(nproc)"
targets=("${all_targets[@]}")
number() { [[ "$2" =~ ^[1-9][0-9]*$ ]] || { echo "fuzz.sh: $1 needs a positive number" >&2; exit 2; }; }
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) [ $# -ge 2 ] || { echo "fuzz.sh: --runs needs a value" >&2; exit 2; }
            number "$1" "$2"; runs="$2"; seconds=""; shift 2 ;;
    --time) [ $# -ge 2 ] || { echo "fuzz.sh: --time needs a value" >&2; exit 2; }
            number "$1" "$2"; seconds="$2"; runs=""; shift 2 ;;
    -j) [ $# -ge 2 ] || { echo "fuzz.sh: -j needs a value" >&2; exit 2; }
        number "$1" "$2"; jobs="$2"; shift 2 ;;
    --target) [ $# -ge 2 ] || { echo "fuzz.sh: --target needs a value" >&2; exit 2; }
              [[ " ${all_targets[*]} " == *" $2 "* ]] || { echo "fuzz.sh: unknown target: $2" >&2; exit 2; }
              targets=("$2"); shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) echo "fuzz.sh: unknown option: $1 (see --help)" >&2; exit 2 ;;
  esac
done

cd "$(dirname "$0")/.."
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ not found, fuzz targets skipped (bash scripts/setup.sh installs it)"
  exit 0
fi

out=build-asan
build=()
for target in "${targets[@]}" fuzz_corpus; do build+=(--target "$target"); done
bash scripts/asan.sh "${build[@]}" >/dev/null

# Leaks are checked as in the sanitizer build's tests, with its suppressions.
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$PWD/tests/sanitizers/ubsan.supp${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
mkdir -p "$out/artifacts" "$out/logs"
# One target: its arguments, its run, its verdict in $out/logs/<target>.verdict.
fuzz_one() {
  local target=$1 name="${1#fuzz_}"
  local corpus="$out/corpus/$name"
  mkdir -p "$corpus"
  local args=(-artifact_prefix="$out/artifacts/$target-" -print_final_stats=1)
  local target_runs=$runs
  case "$name" in
    receive) args+=(-max_len=1351) ;;   # one byte over the receive buffer
    command_rows) args+=(-max_len=256) ;;
    alarm_record) args+=(-max_len=71) ;;   # the log byte and the longest short frame's payload
    ini) args+=(-max_len=2048) ;;
    nuvo) args+=(-max_len=78) ;;   # a short frame's payload
    rss) args+=(-max_len=4096) ;;
    media_library) args+=(-max_len=4096) ;;
    command_cells) args+=(-max_len=512) ;;
    video_search) args+=(-max_len=256) ;;
    settings_input) args+=(-max_len=512) ;;
    device_input) args+=(-max_len=512) ;;
    # Every input writes a names file: a tenth of the inputs keeps it near the others' time.
    zone_input) args+=(-max_len=256); [ -z "$runs" ] || target_runs=$((runs / 10 > 0 ? runs / 10 : 1)) ;;
    # Every input is a database file written and attached: a tenth of the inputs.
    music_file) args+=(-max_len=65536); [ -z "$runs" ] || target_runs=$((runs / 10 > 0 ? runs / 10 : 1)) ;;
    rs232) args+=(-max_len=2048) ;;
    startup_advice) args+=(-max_len=4096) ;;
    # Every input writes a records table and finishes it: a tenth of the inputs.
    cut_off_records) args+=(-max_len=1024); [ -z "$runs" ] || target_runs=$((runs / 10 > 0 ? runs / 10 : 1)) ;;
  esac
  if [ -n "$seconds" ]; then args+=(-max_total_time="$seconds"); else args+=(-runs="$target_runs"); fi
  local log="$out/logs/$target.log" start=$SECONDS
  if "$out/tests/fuzz/$target" "${args[@]}" "$corpus" "$out/seeds/$name" >"$log" 2>&1; then
    local executed
    executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz: $target ok, ${executed:-?} inputs in $((SECONDS - start)) s" >"$out/logs/$target.verdict"
  else
    echo "fuzz: $target FAILED (log: $log)" >"$out/logs/$target.verdict"
  fi
}

rm -f "$out"/logs/*.verdict
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then wait -n || true; running=$((running - 1)); fi
  fuzz_one "$target" &
  running=$((running + 1))
done
wait
status=0
for target in "${targets[@]}"; do
  verdict=$(cat "$out/logs/$target.verdict" 2>/dev/null || echo "fuzz: $target FAILED (no verdict)")
  echo "$verdict"
  case "$verdict" in
    *FAILED*) tail -n 60 "$out/logs/$target.log" >&2; status=1 ;;
  esac
done
exit "$status"
