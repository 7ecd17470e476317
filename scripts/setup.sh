#!/usr/bin/env bash
# Installs every Debian package Lumarq needs to build, run and test, then builds it.
#   scripts/setup.sh          install what is missing and build
#   scripts/setup.sh run      ... then start the editor
#   scripts/setup.sh test     ... then run every test headless
#   scripts/setup.sh other-computer-packages   only install what scripts/test-other-computer.sh needs
#   scripts/setup.sh other-computer-desktop RELEASE   only list what a second system of RELEASE gets
set -euo pipefail

PACKAGES=(
  # build; dpkg-shlibdeps (dpkg-dev) reads the libraries a published saver needs from the built files
  build-essential cmake ninja-build pkg-config ccache dpkg-dev
  # toolkit
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libqt6openglwidgets6
  qt6-image-formats-plugins
  libgl-dev fonts-dejavu-core fonts-dejavu-extra
  # the 3D engine's OpenGL: Mesa, with its software renderer where there is no GPU
  libgl1-mesa-dri libglx-mesa0 libegl-mesa0
  # music and video: GStreamer (playbin, its app sink and sound output in base and good), MIDI
  # through FluidSynth (bad) and a General MIDI sound font; the video decoders (libav: H.264,
  # MPEG-4, WMV...; ugly: x264 for the benchmark's video)
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  gstreamer1.0-tools timgm6mb-soundfont gstreamer1.0-libav gstreamer1.0-plugins-ugly
  # building the player (app sink, video frames) and the video's shape probe (discoverer)
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
  # GStreamer's X11 video sink, for the playback benchmark's reference player
  gstreamer1.0-x
  # system services: X11 windows, user password check (PAM's pkg-config file requires audit's
  # on Debian 13), installer compression and checksum
  libxcb1-dev libx11-dev libx11-xcb-dev libpam0g-dev libaudit-dev liblzma-dev libssl-dev
  # phone photo formats: HEIC/HEIF and AVIF through libheif (its HEVC and AV1 decoders: below);
  # WebP comes with qt6-image-formats-plugins
  libheif1 libheif-dev
  # Flash movies: Ruffle (an npm package) inside the web engine; zlib for compressed movies
  qt6-webengine-dev libqt6webenginecore6-bin zlib1g-dev nodejs npm
  # tests and benchmarks
  # media as other programs write it: ffmpeg, ImageMagick, heif-enc, cjpeg -progressive, a real progressive panorama
  ffmpeg imagemagick libheif-examples libjpeg-turbo-progs gdk-pixbuf-tests
  # photo dates as cameras and phones write them (exiftool); reading captions and the clock off the screen
  libimage-exiftool-perl tesseract-ocr
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth bc xz-utils libxcb-xtest0-dev libxcb-xfixes0-dev libxcb-damage0-dev
  # a screen-saver manager that runs the installed saver in the end-to-end test; beside it, what a
  # desktop may also have (another manager, D-Bus's session starter for X), which no test may trip on
  xscreensaver mate-screensaver dbus-x11 dbus-daemon
  # xrandr: splits the test X server's screen into two monitors
  x11-xserver-utils
  # Wayland: the idle watcher's protocols (wayland-scanner, libwayland-client, ext-idle-notify-v1 and
  # org_kde_kwin_idle), Qt's Wayland platform for the saver, and a headless sway with grim, foot
  # and wayland-info for the Wayland desktop test
  libwayland-dev libwayland-bin wayland-protocols plasma-wayland-protocols qt6-wayland
  sway grim foot wayland-utils
  # fuzzing: clang with libFuzzer and the sanitizer runtimes (below)
  clang
  # the 3D engine's benchmark runs xscreensaver's GL hacks beside it
  xscreensaver-gl
)
# Where a release names a package differently, by the release's code name.
PACKAGES_bookworm=(
  # clang's sanitizer and libFuzzer runtimes; libheif1 carries its HEVC and AV1 decoders
  libclang-rt-14-dev
)
PACKAGES_trixie=(
  libclang-rt-19-dev
  # libheif's decoders (HEIC, AVIF) and its HEVC and AV1 encoders (heif-enc) are plugins, only recommended
  libheif-plugin-libde265 libheif-plugin-dav1d libheif-plugin-x265 libheif-plugin-aomenc
)

# Only for scripts/test-other-computer.sh and scripts/test-fresh-debian.sh (not part of the
# default tests): they make a second Debian system with debootstrap and run savers or the tests in it.
OTHER_COMPUTER_PACKAGES=(
  debootstrap xdotool x11-apps
)
# What that second system gets on top of `debootstrap --variant=minbase bookworm|trixie`: a desktop
# without Qt (X and GL client libraries, Mesa, fontconfig and fonts, GLib, D-Bus, xkbcommon,
# GStreamer base and good plugins, OpenSSL), sudo for its ordinary user, and the tools the test
# drives it with. Installed into that system, never on this machine.
OTHER_COMPUTER_DESKTOP=(
  libx11-6 libx11-xcb1 libxext6 libxrender1 libxi6 libxrandr2 libxfixes3 libxcursor1 libxinerama1
  libxcb1 libxcb-icccm4 libxcb-image0 libxcb-keysyms1 libxcb-randr0 libxcb-render-util0 libxcb-shape0
  libxcb-shm0 libxcb-sync1 libxcb-xfixes0 libxcb-xkb1 libxcb-xinerama0 libxcb-cursor0
  libgl1 libegl1 libglx0 libopengl0 libgles2 libgl1-mesa-dri libglx-mesa0 libegl-mesa0
  fontconfig fonts-dejavu-core dbus libdbus-1-3 libxkbcommon0 libxkbcommon-x11-0 xkb-data
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good openssl ca-certificates
  sudo x11-utils
)
# Debian 13 renamed these for its 64-bit time_t.
OTHER_COMPUTER_DESKTOP_bookworm=(libglib2.0-0 libssl3)
OTHER_COMPUTER_DESKTOP_trixie=(libglib2.0-0t64 libssl3t64)

# The names of LIST and of LIST_RELEASE for a release (bookworm, trixie); a release after
# trixie takes trixie's names.
for_release() { # for_release LIST RELEASE
  local own="$1_trixie"
  [ "$2" = bookworm ] && own="$1_bookworm"
  local -n common=$1 extra=$own
  printf '%s\n' "${common[@]}" "${extra[@]}"
}

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
release="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

# A package counts as present when it is installed, or when an installed package
# provides it (a Node.js build that carries its own npm provides "npm").
installed_or_provided() {
  [ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" = "install ok installed" ] && return 0
  local provided
  provided="$(dpkg-query -W -f='${Status}|${Provides}\n' 2>/dev/null | awk -F'|' '$1 == "install ok installed" { print $2 }')"
  grep -qE "(^|[ ,])$1([ ,(]|\$)" <<<"$provided"
}

install_missing() {
  local missing=() p
  for p in "$@"; do
    installed_or_provided "$p" || missing+=("$p")
  done
  if [ "${#missing[@]}" -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
    "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

case "${1:-}" in
  other-computer-packages)
    install_missing "${OTHER_COMPUTER_PACKAGES[@]}"
    exit 0 ;;
  other-computer-desktop)
    for_release OTHER_COMPUTER_DESKTOP "$2"
    exit 0 ;;
esac
mapfile -t packages < <(for_release PACKAGES "$release")
install_missing "${packages[@]}"

# The Flash player's files: the npm packages that the lock file pins, checked against
# their integrity hashes.
flash_player="$here/src/platform/flash/ruffle"
installed_lock="$flash_player/node_modules/.installed-package-lock.json"
if ! cmp -s "$flash_player/package-lock.json" "$installed_lock" 2>/dev/null; then
  (cd "$flash_player" && npm ci --ignore-scripts --no-audit --no-fund)
  cp "$flash_player/package-lock.json" "$installed_lock"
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
