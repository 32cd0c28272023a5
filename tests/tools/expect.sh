#!/usr/bin/env bash
# Runs a command and checks its exit status and output.
#
#   expect.sh --status N|nonzero [--output REGEX]... [--absent PATH]... -- COMMAND [ARG...]
#
# --output: the command's standard output and error together match the
# extended regular expression; --absent: PATH does not exist afterwards.
set -uo pipefail
status="" patterns=() absent=()
while [ $# -gt 0 ]; do
  case "$1" in
    --status) status="$2"; shift 2 ;;
    --output) patterns+=("$2"); shift 2 ;;
    --absent) absent+=("$2"); shift 2 ;;
    --) shift; break ;;
    *) echo "expect.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
if [ -z "$status" ] || [ $# -eq 0 ]; then
  echo "usage: expect.sh --status N|nonzero [--output REGEX]... [--absent PATH]... -- COMMAND [ARG...]" >&2
  exit 2
fi

output="$("$@" 2>&1 </dev/null)"
rc=$?
failed=0
if [ "$status" = nonzero ]; then
  [ "$rc" -ne 0 ] || { echo "expected a non-zero exit status, got 0"; failed=1; }
elif [ "$rc" -ne "$status" ]; then
  echo "expected exit status $status, got $rc"
  failed=1
fi
for pattern in "${patterns[@]}"; do
  grep -Eq -- "$pattern" <<<"$output" || { echo "output does not match: $pattern"; failed=1; }
done
for path in "${absent[@]}"; do
  [ ! -e "$path" ] || { echo "$path exists"; rm -rf -- "$path"; failed=1; }
done
if [ "$failed" -ne 0 ]; then
  echo "--- command: $*"
  echo "--- output:"
  echo "$output"
fi
exit "$failed"
