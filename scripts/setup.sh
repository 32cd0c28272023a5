#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the sanitizer build and
# the fuzz targets (clang, its libFuzzer and sanitizer runtimes, and LLVM's
# symbolizer for their reports) and the demo need, and the font the panel is
# designed with: Liberation Sans, metric-compatible with Arial, so fontconfig
# gives "Arial" the widths the pages were laid out for on every machine.
# The compiler cache and LLVM's linker make a build after an earlier one (in
# another clone too) quick.
# Idempotent: asks apt only for what is missing, and refreshes the package
# lists at most once per run.
set -euo pipefail
usage() {
  cat <<'USAGE'
usage: scripts/setup.sh [--help]
Installs the Debian packages the build, the tests and the demo need (asks
apt only for what is missing; sudo when not root).
USAGE
}
case "${1-}" in
  -h | --help) usage; exit 0 ;;
esac
if [ $# -gt 0 ]; then
  echo "setup.sh: unknown option or argument: $1" >&2
  usage >&2
  exit 2
fi

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libqt6sql6-sqlite
  libgtest-dev libgmock-dev libbenchmark-dev
  libturbojpeg0-dev libfontconfig-dev libssl-dev
  qt6-multimedia-dev gstreamer1.0-plugins-good gstreamer1.0-libav
  libqt6opengl6-dev libmpv-dev ffmpeg
  qt6-charts-dev qt6-webengine-dev
  xvfb xauth sqlite3 strace
  clang libclang-rt-14-dev llvm-14 clang-format
  libsqlite3-dev
  fonts-liberation2
  ccache lld
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
