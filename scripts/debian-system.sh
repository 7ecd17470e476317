# Pieces of a second Debian system (bookworm or trixie) made with debootstrap and entered with
# chroot, shared by scripts/test-other-computer.sh and scripts/test-fresh-debian.sh (sourced, as
# root). The system sees this machine's /proc, /dev and X server, and keeps its downloaded
# packages in a folder outside it, so that a fresh copy fetches each package once.

debian_mirror="$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)"
debian_mirror="${debian_mirror:-http://deb.debian.org/debian}"

# A minimal system of RELEASE in FOLDER with PACKAGES, made once: FOLDER/.complete marks it done.
make_debian_system() { # make_debian_system RELEASE FOLDER PACKAGE...
  local release=$1 base=$2
  shift 2
  [ -f "$base/.complete" ] && return
  printf '\n=== making a Debian %s system in %s\n' "$release" "$base"
  rm -rf "$base.part"
  debootstrap --variant=minbase "$release" "$base.part" "$debian_mirror"
  cat >"$base.part/etc/apt/sources.list" <<EOF
deb $debian_mirror $release main
deb $debian_mirror $release-updates main
deb ${debian_mirror%/debian}/debian-security $release-security main
EOF
  cp /etc/resolv.conf "$base.part/etc/resolv.conf"
  chroot "$base.part" apt-get -q update
  chroot "$base.part" env DEBIAN_FRONTEND=noninteractive apt-get -q -y install --no-install-recommends ca-certificates "$@"
  # This machine's own certificate authorities (a network that looks into HTTPS has one), for
  # apt, npm and the like inside.
  if compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
    cp /usr/local/share/ca-certificates/*.crt "$base.part/usr/local/share/ca-certificates/"
    chroot "$base.part" update-ca-certificates >/dev/null
  fi
  chroot "$base.part" apt-get clean
  touch "$base.part/.complete"
  mv "$base.part" "$base"
}

# The release of a system made here, from its os-release file.
release_of() { (. "$1/etc/os-release" && echo "$VERSION_CODENAME"); }

system_mounts=()
# Mounts this machine's /proc, /dev (with shared memory as a desktop has it: the web engine needs
# it) and X sockets into the system at ROOT, and ARCHIVES as its downloaded packages.
enter_debian_system() { # enter_debian_system ROOT ARCHIVES
  local root=$1 archives=$2
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  mount -t proc proc "$root/proc"; system_mounts+=("$root/proc")
  mount --bind /dev "$root/dev"; system_mounts+=("$root/dev")
  mount --bind /dev/pts "$root/dev/pts"; system_mounts+=("$root/dev/pts")
  mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"; system_mounts+=("$root/dev/shm")
  [ -d /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix
  mkdir -p "$root/tmp/.X11-unix"
  mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"; system_mounts+=("$root/tmp/.X11-unix")
  mkdir -p "$archives/partial"
  mount --bind "$archives" "$root/var/cache/apt/archives"; system_mounts+=("$root/var/cache/apt/archives")
}

# Ends what still runs in the system at ROOT (a D-Bus session, gvfs, a build) and takes every
# mount in it away again.
leave_debian_system() { # leave_debian_system ROOT
  local root=$1 pid m i
  [ -n "$root" ] && [ -d "$root" ] || return 0
  root="$(cd "$root" && pwd -P)"
  for pid in $(ls /proc | grep '^[0-9]*$'); do
    [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$root" ] && kill -9 "$pid" 2>/dev/null
  done
  sleep 0.5
  for m in $(awk -v r="$root/" 'index($2 "/", r) == 1 { print $2 }' /proc/mounts | sort -r); do umount -l "$m" 2>/dev/null || true; done
  for ((i = ${#system_mounts[@]} - 1; i >= 0; i--)); do umount -l "${system_mounts[i]}" 2>/dev/null || true; done
  system_mounts=()
}
