#!/usr/bin/env bash
# Installs every Debian package Lumarq needs to build, run and test, then builds it.
#   scripts/setup.sh          install what is missing and build
#   scripts/setup.sh run      ... then start the editor
#   scripts/setup.sh test     ... then run every test headless
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build pkg-config ccache
  # toolkit
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libqt6openglwidgets6
  qt6-image-formats-plugins qt6-multimedia-dev libqt6multimedia6
  libgl-dev fonts-dejavu-core fonts-dejavu-extra
  # media backend: GStreamer, MIDI through FluidSynth and a General MIDI sound font;
  # the video decoders (libav: H.264, MPEG-4, WMV...; ugly: x264 for the benchmark's video)
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  gstreamer1.0-tools timgm6mb-soundfont gstreamer1.0-libav gstreamer1.0-plugins-ugly
  # GStreamer's X11 video sink, for the playback benchmark's reference player
  gstreamer1.0-x
  # system services: X11 windows, user password check, installer compression and checksum
  libxcb1-dev libx11-dev libx11-xcb-dev libpam0g-dev liblzma-dev libssl-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth bc xz-utils libxcb-xtest0-dev libxcb-damage0-dev
)

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi

build="$here/build"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)"

case "${1:-}" in
  run)
    exec "$build/lumarq/lumarq" ;;
  test)
    exec "$here/scripts/run-tests.sh" "$build" ;;
esac
