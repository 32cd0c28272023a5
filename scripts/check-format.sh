#!/usr/bin/env bash
# Checks that every line changed since the format base (.ci/format-base, the
# commit the check started at) is formatted with the repository's
# .clang-format, and that new files git does not know yet are formatted
# whole. Lines nobody touched keep their old layout.
#   scripts/check-format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."
fix=0
case "${1-}" in
  -h | --help)
    echo "usage: scripts/check-format.sh [--fix]"
    echo "Checks the C++ lines changed since .ci/format-base, and new files not yet added, against"
    echo ".clang-format; --fix formats exactly what the check reports."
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
folders=(core pages audio media videoclient settings apps tools tests bench)
# New files git does not know yet (and does not ignore): checked whole.
mapfile -t untracked < <(git ls-files --others --exclude-standard -- "${folders[@]}" | grep -E '\.(cpp|h)$' || true)
diff_out=$(git clang-format --binary clang-format --diff --extensions cpp,h "$base" -- "${folders[@]}" 2>&1 || true)
case "$diff_out" in
  "" | "no modified files to format" | "clang-format did not modify any files") diff_out="" ;;
esac
if [ "$fix" = 1 ]; then
  # The reported lines, applied as the check printed them (git clang-format
  # itself refuses files with unstaged changes), then the new files whole.
  if [ -n "$diff_out" ]; then printf '%s\n' "$diff_out" | git apply --whitespace=nowarn -; fi
  if [ ${#untracked[@]} -gt 0 ]; then clang-format -i "${untracked[@]}"; fi
  exit 0
fi
bad_new=()
for f in "${untracked[@]}"; do
  clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || bad_new+=("$f")
done
if [ -z "$diff_out" ] && [ ${#bad_new[@]} -eq 0 ]; then
  echo "check-format: changed lines are formatted"
  exit 0
fi
[ -z "$diff_out" ] || printf '%s\n' "$diff_out"
for f in "${bad_new[@]}"; do echo "check-format: new file $f is not formatted"; done
echo "check-format: the lines above are not formatted (scripts/check-format.sh --fix formats them)" >&2
exit 1
