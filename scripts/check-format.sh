#!/usr/bin/env bash
# Checks that every line changed since the format base (.ci/format-base, the
# commit the check started at) is formatted with the repository's
# .clang-format. Lines nobody touched keep their old layout.
#   scripts/check-format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."
fix=0
case "${1-}" in
  -h | --help)
    echo "usage: scripts/check-format.sh [--fix]"
    echo "Checks the C++ lines changed since .ci/format-base against .clang-format; --fix formats them"
    echo "(new files count once git knows them: git add them first)."
    exit 0
    ;;
  --fix) fix=1; shift ;;
  "") ;;
  *) echo "check-format: unknown option $1 (see --help)" >&2; exit 2 ;;
esac
[ $# -eq 0 ] || { echo "check-format: unexpected argument $1" >&2; exit 2; }
base=$(tr -d '[:space:]' < .ci/format-base)
if ! git cat-file -e "$base^{commit}" 2>/dev/null; then
  echo "check-format: the format base $base is not in this clone's history; skipped"
  exit 0
fi
if [ "$fix" = 1 ]; then
  git clang-format --binary clang-format --extensions cpp,h "$base" -- core pages audio media videoclient settings apps tools tests bench || true
  exit 0
fi
out=$(git clang-format --binary clang-format --diff --extensions cpp,h "$base" -- core pages audio media videoclient settings apps tools tests bench 2>&1 || true)
case "$out" in
  "" | "no modified files to format" | "clang-format did not modify any files")
    echo "check-format: changed lines are formatted"
    ;;
  *)
    printf '%s\n' "$out"
    echo "check-format: the lines above are not formatted (scripts/check-format.sh --fix formats them)" >&2
    exit 1
    ;;
esac
