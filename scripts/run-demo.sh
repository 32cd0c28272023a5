#!/usr/bin/env bash
# Sets up, builds and runs the panel on the demo data root (demo/), with the
# demo house's simulated devices on loopback.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
root="$PWD/demo"
mkdir -p "$root"
port="${TESSARO_PORT:-6000}"

# The demo house's devices answer from 127.0.0.10.
build/tools/busdev/busdev --ip 127.0.0.10 --port "$port" \
  --device dimmer:1:12:4 --device dimmer:1:13:4 --device dimmer:1:14:2 &
sim=$!
trap 'kill $sim 2>/dev/null || true' EXIT

args=(--root "$root" --ip 127.0.0.1 --port "$port")
if [ -n "${DISPLAY:-}" ]; then
  build/apps/tessaro/tessaro "${args[@]}"
else
  echo "No display: starting the panel offscreen once to check start-up."
  QT_QPA_PLATFORM=offscreen build/apps/tessaro/tessaro "${args[@]}" --quit-after-startup
  echo "Panel started and stopped cleanly."
fi
