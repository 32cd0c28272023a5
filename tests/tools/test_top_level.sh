#!/usr/bin/env bash
# The top-level check on throwaway repositories: the expected entries pass,
# ignored folders pass, and a stray entry (tracked or not) fails by name.
#   test_top_level.sh CHECK_SCRIPT
set -uo pipefail
check="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0

# A repository with every expected entry; "$@" adds more before the check.
run_case() {
  local name="$1" want="$2"
  shift 2
  local repo="$work/$name"
  mkdir -p "$repo" && cd "$repo" || return 1
  git init -q .
  mkdir -p .ci apps assets bench cmake core pages scripts tests tools
  for d in .ci apps assets bench cmake core pages scripts tests tools; do touch "$d/keep"; done
  touch .clang-format CMakeLists.txt README.md
  printf '/build/\n/demo/\n' > .gitignore
  "$@"
  local output rc
  output="$(bash "$check" "$repo" 2>&1)"
  rc=$?
  case "$want" in
    pass) [ "$rc" -eq 0 ] || { echo "$name: expected to pass, got $rc: $output"; failed=1; } ;;
    *)
      [ "$rc" -eq 1 ] || { echo "$name: expected status 1, got $rc: $output"; failed=1; }
      grep -Fq -- "  $want" <<<"$output" || { echo "$name: '$want' not named: $output"; failed=1; }
      ;;
  esac
  cd "$work" || return 1
}

nothing() { :; }
ignored_build() { mkdir -p build demo && touch build/x demo/y; }
committed_help() { mkdir -- --help && touch -- --help/ScreenPic0 && git add -A && git -c user.name=t -c user.email=t@t commit -qm x; }
untracked_file() { touch notes.txt; }
feature_folder() { mkdir videoclient && touch videoclient/a.cpp; }

run_case clean pass nothing
run_case ignored pass ignored_build
run_case features pass feature_folder
run_case committed --help committed_help
run_case untracked notes.txt untracked_file
exit "$failed"
