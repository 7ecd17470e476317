#!/usr/bin/env bash
# Runs the README's commands on a fresh Debian: a system made with `debootstrap --variant=minbase`,
# into which this working tree is copied (as /root/lumarq) and `./scripts/setup.sh ARGUMENT` run as
# root, in a chroot that sees this machine's X server.
#   sudo scripts/test-fresh-debian.sh [RELEASE [ARGUMENT]]   (default: trixie test)
#   ARGUMENT: test (install, build, run every test), run (... then show the editor on $DISPLAY),
#   build (install and build only) or savers (then publish the test savers into
#   build/fresh-debian/RELEASE/savers, for scripts/test-other-computer.sh's LUMARQ_SAVERS).
# The minimal system is made once and kept in build/fresh-debian/RELEASE/base; each run starts
# from a fresh copy of it in build/fresh-debian/RELEASE/system, which stays after the run.
# LUMARQ_SAME_SYSTEM=1 runs again in the system of the last run, its packages and build kept
# (the working tree copied over it again).
# Needs root and the Debian package registry. Exit code: that of setup.sh.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
release="${1:-trixie}"
argument="${2:-test}"
work="$here/build/fresh-debian/$release"
base="$work/base"
root="$work/system"
tree=/root/lumarq

[ "$(id -u)" -eq 0 ] || { echo "$0: needs root (debootstrap, chroot)" >&2; exit 2; }
case "$argument" in test | run | build | savers) ;; *) echo "$0: unknown argument $argument" >&2; exit 2 ;; esac
"$here/scripts/setup.sh" other-computer-packages
source "$here/scripts/debian-system.sh"

mkdir -p "$work"
make_debian_system "$release" "$base"
if [ "${LUMARQ_SAME_SYSTEM:-}" != 1 ] || [ ! -d "$root" ]; then
  leave_debian_system "$root"
  rm -rf "$root"
  cp -a "$base" "$root"
fi
trap 'leave_debian_system "$root"' EXIT
enter_debian_system "$root" "$work/apt-archives"

# The working tree as a clone of it has it, with the files not yet committed.
mkdir -p "$root$tree"
(cd "$here" && git ls-files -z --cached --others --exclude-standard | tar -c --null -T - --ignore-failed-read) | tar -x -C "$root$tree"

setup="./scripts/setup.sh"
case "$argument" in
  test | run) setup="$setup $argument" ;;
  savers) setup="$setup && cmake --build build -j2 --target publish_test_savers && build/tests/publish/publish_test_savers /root/savers" ;;
esac
start=$SECONDS
status=0
# Niced: the build and tests take both cores for a long while.
nice -n 10 chroot "$root" env -i HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" DISPLAY="${DISPLAY:-}" \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  bash -c "cd $tree && $setup" || status=$?
if [ "$argument" = savers ] && [ "$status" -eq 0 ]; then
  rm -rf "$work/savers"
  cp -a "$root/root/savers" "$work/savers"
  ls -l "$work/savers"
fi
printf '\n%s on Debian %s: exit code %d after %d min\n' "./scripts/setup.sh $argument" "$release" "$status" $(((SECONDS - start) / 60))
exit "$status"
