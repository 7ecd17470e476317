#!/usr/bin/env bash
# Installs published savers on another computer: a Debian 12 or 13 system made with
# `debootstrap --variant=minbase bookworm|trixie` plus what a desktop without Qt has, in which each
# case runs in a fresh copy, in a chroot that sees this machine's X server (an Xvfb started here).
#   sudo scripts/test-other-computer.sh [BUILD_FOLDER [CASES]]   (default: build, every case)
# CASES is an extended regular expression over the case names at the end of this script.
# LUMARQ_RELEASE=trixie installs on Debian 13 (default: bookworm, Debian 12).
# LUMARQ_SAVERS=FOLDER installs the savers published into FOLDER by another build (such as the
# one scripts/test-fresh-debian.sh makes on Debian 13) instead of publishing them with BUILD_FOLDER.
# Needs root and the Debian package registry. The system is made once and kept in
# BUILD_FOLDER/other-computer/base-RELEASE (delete it to make it anew); a run then takes some minutes.
# LUMARQ_MANAGER_ENTRIES=only runs just the experiment with mate-screensaver's theme entries.
# Exit code 0 when every case passed.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
release="${LUMARQ_RELEASE:-bookworm}"
work="$build/other-computer"
base="$work/base-$release"
savers="$work/savers"
[ -n "${LUMARQ_SAVERS:-}" ] && savers="$(cd "$LUMARQ_SAVERS" && pwd)"
display=:77
user=tester

[ "$(id -u)" -eq 0 ] || { echo "$0: needs root (debootstrap, chroot)" >&2; exit 2; }
"$here/scripts/setup.sh" other-computer-packages
# The second system's packages, listed once in setup.sh.
mapfile -t desktop < <("$here/scripts/setup.sh" other-computer-desktop "$release")
source "$here/scripts/debian-system.sh"

log() { printf '\n=== %s\n' "$*"; }
passed=0
failed=0
check() { # check DESCRIPTION COMMAND...
  local what=$1; shift
  if "$@"; then echo "PASS: $what"; passed=$((passed + 1)); else echo "FAIL: $what"; failed=$((failed + 1)); fi
}

make_base() {
  [ -f "$base/.complete" ] && return
  make_debian_system "$release" "$base.new" "${desktop[@]}"
  chroot "$base.new" id "$user" >/dev/null 2>&1 || chroot "$base.new" useradd -m -s /bin/sh "$user"
  echo "$user ALL=(ALL) NOPASSWD: ALL" >"$base.new/etc/sudoers.d/$user"
  chmod 0440 "$base.new/etc/sudoers.d/$user"
  mv "$base.new" "$base"
}

make_savers() {
  [ -n "${LUMARQ_SAVERS:-}" ] && return # published by another build
  cmake --build "$build" --target publish_test_savers lumarq 3dcore iscc setup_stub -j2 >/dev/null
  # Published again only when the program or the compiler has changed since.
  if [ "$savers/.complete" -nt "$build/lumarq/lumarq" ] && [ "$savers/.complete" -nt "$build/lumarq/InnoSetup/ISCC" ]; then
    return
  fi
  log "publishing the savers into $savers"
  rm -rf "$savers"
  "$build/tests/publish/publish_test_savers" "$savers"
  ls -l "$savers"
  touch "$savers/.complete"
}

xvfb_pid=
start_x() {
  Xvfb "$display" -screen 0 640x480x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && return; sleep 0.2; done
  echo "Xvfb did not start" >&2; exit 1
}

root=
leave_system() {
  leave_debian_system "$root"
  [ -n "$root" ] && rm -rf "$root"
  root=
}
cleanup() {
  pkill_saver 2>/dev/null || true
  leave_system
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

# A fresh copy of the second system, with /dev, /proc and the X socket of this machine.
enter_system() {
  leave_system
  root="$work/case"
  rm -rf "$root"
  cp -a "$base" "$root"
  enter_debian_system "$root" "$work/apt-archives-$release"
  if [ -d "$savers" ]; then cp "$savers"/*.run "$savers"/*.deb "$root/home/$user/"; fi
  chroot "$root" chown -R "$user:" "/home/$user"
}

as_user() { chroot "$root" runuser -u "$user" -- env HOME="/home/$user" DISPLAY="$display" LANG=C.UTF-8 PATH=/usr/local/bin:/usr/bin:/bin "$@"; }
as_root() { chroot "$root" env HOME=/root DISPLAY="$display" LANG=C.UTF-8 PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"; }

# Every file of the copy with its size and time, to tell whether something was written.
snapshot() { (cd "$root" && find home usr etc var/lib/dpkg -xdev -printf '%p %s %T@\n' 2>/dev/null | sort); }

# The share of the screen's pixels that are near pure red, green or blue (the test savers' colours).
colour_share() {
  local shot="$work/shot.xwd"
  xwd -root -silent -display "$display" >"$shot"
  # 640 x 480 pixels of 32 bits at the end of the file.
  tail -c $((640 * 480 * 4)) "$shot" | od -An -v -tx4 -w4 |
    awk '{ n++; r = substr($1, 3, 2); g = substr($1, 5, 2); b = substr($1, 7, 2) }
         (r >= "c0" && g < "40" && b < "40") || (g >= "c0" && r < "40" && b < "40") || (b >= "c0" && r < "40" && g < "40") { c++ }
         END { printf "%d\n", 100 * c / (n ? n : 1) }'
}
# Whether anything but black and one colour shows (a 3D scene: shaded walls and pictures).
distinct_colours() {
  local shot="$work/shot.xwd"
  xwd -root -silent -display "$display" >"$shot"
  tail -c $((640 * 480 * 4)) "$shot" | od -An -v -tx4 -w4 | sort -u | wc -l
}

saver_pid=
pkill_saver() { [ -n "$saver_pid" ] && kill "$saver_pid" 2>/dev/null; wait "$saver_pid" 2>/dev/null; saver_pid=; }

# Starts `command` as the user in the background, waits, and measures what the screen shows.
plays() { # plays KIND SECONDS COMMAND...
  local kind=$1 seconds=$2; shift 2
  as_user "$@" >"$work/saver.log" 2>&1 &
  saver_pid=$!
  sleep "$seconds"
  local ok=1
  case $kind in
    colours) local share; share=$(colour_share); echo "  screen: $share% test colours"; [ "$share" -ge 50 ] || ok=0 ;;
    scene) local n; n=$(distinct_colours); echo "  screen: $n distinct colours"; [ "$n" -ge 20 ] || ok=0 ;;
  esac
  cp "$work/shot.xwd" "$work/shot-$(printf '%s' "$*" | tr -c 'a-zA-Z0-9' '_').xwd" # to look at afterwards
  kill -0 "$saver_pid" 2>/dev/null || { echo "  the saver has ended:"; tail -5 "$work/saver.log"; ok=0; }
  as_root pkill -TERM -u "$user" -f '\.scr|lumarq|3dcore' 2>/dev/null || true
  pkill_saver
  [ "$ok" = 1 ]
}

installer_of() { printf '%s\n' "$1_setup.run"; }
package_of() { (cd "$savers" && ls "$1"_*_amd64.deb | head -1); }
# The packages the installer checks, one a line of its needs: the first of each line's alternatives.
needs_of() {
  sed -n "/^needs='/,/'\$/p" "$savers/$(installer_of "$1")" | sed "s/^needs='//; s/'\$//" |
    while read -r names _; do printf '%s ' "${names%%,*}"; done
}

case_run_as_user() { # the wizard, as the user, answering the package question
  local title=$1 kind=$2
  log "$title: ./$(installer_of "$title") as $user, answering the question"
  enter_system
  local answers="$work/answers"
  # Install (the default button), then Finish (at the foot of the window), once it shows.
  ( set +e; export DISPLAY=$display
    w=
    for _ in $(seq 1200); do
      w=$(xdotool search --name "^Setup - $title\$" 2>/dev/null | head -1)
      [ -n "$w" ] && break; sleep 0.5
    done
    sleep 2; xdotool windowfocus "$w"; sleep 0.5; xdotool key Return
    for _ in $(seq 240); do
      sleep 1
      eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null)" || break
      xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 23)) click 1 2>/dev/null
    done ) &
  local clicker=$!
  local start=$SECONDS
  printf 'y\n' >"$answers"
  script -qec "chroot '$root' runuser -u $user -- env HOME=/home/$user DISPLAY=$display LANG=C.UTF-8 PATH=/usr/bin:/bin sh -c 'cd && ./\"$(installer_of "$title")\"; echo exit=\$?'" /dev/null <"$answers" | tee "$work/run.log" | tail -15
  kill "$clicker" 2>/dev/null || true
  echo "  took $((SECONDS - start)) s"
  check "$title: the question names the missing packages" grep -q 'needs these packages' "$work/run.log"
  check "$title: asked once" test "$(grep -c 'Install them now with apt?' "$work/run.log")" = 1
  check "$title: installer ends with 0" grep -q 'exit=0' "$work/run.log"
  for p in $(needs_of "$title"); do
    as_root dpkg-query -W -f='${db:Status-Abbrev}' "$p" 2>/dev/null | grep -q '^ii' || { echo "  not installed: $p"; }
  done
  check "$title: saver installed for the user" test -x "$root/home/$user/.local/share/lumarq/system/$title.scr"
  check "$title: /s plays" plays "$kind" 12 "/home/$user/.local/share/lumarq/system/$title.scr" /s
}

case_verysilent_as_user() {
  local title=$1
  log "$title: /VERYSILENT as $user on a fresh copy"
  enter_system
  local before after status=0
  before=$(snapshot)
  as_user sh -c "cd && ./\"$(installer_of "$title")\" /VERYSILENT" >"$work/run.log" 2>&1 </dev/null || status=$?
  after=$(snapshot)
  cat "$work/run.log"
  check "$title: /VERYSILENT as user exits non-zero" test "$status" -ne 0
  check "$title: /VERYSILENT as user prints the apt command" grep -q 'sudo apt-get install ' "$work/run.log"
  check "$title: /VERYSILENT as user writes nothing" test "$before" = "$after"
  check "$title: no loader error" bash -c "! grep -q 'error while loading shared libraries' '$work/run.log'"
}

case_verysilent_as_root() {
  local title=$1 kind=$2
  log "$title: /VERYSILENT as root on a fresh copy"
  enter_system
  local status=0 start=$SECONDS
  as_root sh -c "cd /home/$user && ./\"$(installer_of "$title")\" /VERYSILENT" >"$work/run.log" 2>&1 </dev/null || status=$?
  echo "  took $((SECONDS - start)) s"; tail -3 "$work/run.log"
  check "$title: /VERYSILENT as root exits 0" test "$status" -eq 0
  check "$title: /VERYSILENT as root installed the saver" test -x "$root/root/.local/share/lumarq/system/$title.scr"
}

case_debian_package() {
  local title=$1 kind=$2
  local deb; deb=$(package_of "$title")
  log "$title: apt-get install ./$deb, play, apt-get remove"
  enter_system
  local before status=0
  before=$(snapshot | awk '{ print $1 }')
  as_root sh -c "apt-get -q update >/dev/null && cd /home/$user && DEBIAN_FRONTEND=noninteractive apt-get -q -y install \"./$deb\"" >"$work/apt.log" 2>&1 || status=$?
  tail -3 "$work/apt.log"
  check "$title: apt-get install ./$deb" test "$status" -eq 0
  local name; name=$(dpkg-deb -f "$savers/$deb" Package)
  local command; command=$(dpkg-deb -c "$savers/$deb" | awk '$6 ~ /^\.\/usr\/libexec\/xscreensaver\/./ { print substr($6, 2) }')
  echo "  package $name, command $command"
  dpkg-deb -f "$savers/$deb" Depends
  check "$title: the saver's folder is under /usr/lib/lumarq-savers" test -d "$root/usr/lib/lumarq-savers/$title"
  check "$title: a screen-saver entry for every user" bash -c "ls '$root'/usr/share/applications/screensavers/*.desktop >/dev/null"
  check "$title: plays for $user from /usr/libexec/xscreensaver" plays "$kind" 15 "$command" -root
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -q -y remove "$name" >"$work/apt.log" 2>&1 || true
  local left
  left=$(comm -13 <(printf '%s\n' "$before" | grep -v '^var/lib/dpkg\|^var/lib/apt\|^var/cache\|^var/log\|^etc/ld.so.cache' | sort) \
                  <(snapshot | awk '{ print $1 }' | sort) | grep -i 'lumarq\|xscreensaver/\|screensavers/' || true)
  echo "  left after removal: ${left:-nothing}"
  check "$title: apt-get remove leaves nothing of it" test -z "$left"
}

# Which screen-saver entries mate-screensaver (Debian's 1.26) runs: its Debian package in a fresh
# copy, a hack that only leaves a mark, and entries that differ in one thing each. The theme is
# chosen as a person would, with gsettings, and the saver activated with mate-screensaver-command.
case_mate_entries() {
  log "mate-screensaver: which theme entries it runs"
  enter_system
  as_root sh -c 'DEBIAN_FRONTEND=noninteractive apt-get -q -y install mate-screensaver dbus-x11 >/dev/null 2>&1'
  as_root dpkg-query -W -f='${Package} ${Version}\n' mate-screensaver
  local hack=/usr/libexec/xscreensaver
  mkdir -p "$root$hack" "$root/usr/local/bin" "$root/usr/lib/lumarq-savers" "$root/home/$user/.local/share/applications/screensavers" "$root/home/$user/bin"
  # name | where the entry is (system or user) | where its command is | Exec form
  local variants=(
    "lumarqtest|system|$hack|absolute"
    "lumarq-my-saver-3ebd378d|system|$hack|absolute"
    "lumarqmysaver3ebd378d|system|$hack|absolute"
    "lumarq-my-saver|system|$hack|absolute"
    "lumarq_saver|system|$hack|absolute"
    "lumarqbare|system|$hack|bare"
    "lumarqelsewhere|system|/usr/lib/lumarq-savers|absolute"
    "lumarquser|user|$hack|absolute"
    "lumarquserhome|user|/home/$user/bin|absolute"
    "lumarq-user-3ebd378d|user|$hack|absolute"
    "lumarqlink|system|$hack|link"
    "lumarqtryelsewhere|system|$hack|tryelsewhere"
    "lumarqpathbare|user|/usr/local/bin|bare"
    "lumarqpathabsolute|user|/usr/local/bin|absolute"
  )
  local v name place dir form entries exec
  for v in "${variants[@]}"; do
    IFS='|' read -r name place dir form <<<"$v"
    printf '#!/bin/sh\ntouch /tmp/ran-%s\nexec sleep 30\n' "$name" >"$root$dir/$name"
    chmod 755 "$root$dir/$name"
    local try="$dir/$name"
    exec="$dir/$name"; [ "$form" = bare ] && exec="$name"
    if [ "$form" = link ]; then # the command a link to a program elsewhere, as the Debian package has it
      mv "$root$dir/$name" "$root/usr/lib/lumarq-savers/$name.scr"
      ln -s "/usr/lib/lumarq-savers/$name.scr" "$root$dir/$name"
    fi
    if [ "$form" = tryelsewhere ]; then
      cp "$root$dir/$name" "$root/usr/lib/lumarq-savers/$name"; try="/usr/lib/lumarq-savers/$name"
    fi
    entries="$root/usr/share/applications/screensavers"
    [ "$place" = user ] && entries="$root/home/$user/.local/share/applications/screensavers"
    printf '[Desktop Entry]\nType=Application\nName=%s\nExec=%s -root\nTryExec=%s\nStartupNotify=false\nTerminal=false\nCategories=Screensaver;\nOnlyShowIn=MATE;XFCE;\n' \
      "$name" "$exec" "$try" >"$entries/$name.desktop"
  done
  chroot "$root" chown -R "$user:" "/home/$user"
  echo "  name | entry | command folder | Exec | ran"
  for v in "${variants[@]}"; do
    IFS='|' read -r name place dir form <<<"$v"
    rm -f "$root/tmp/ran-$name"
    as_user dbus-run-session -- sh -c "
      gsettings set org.mate.screensaver mode single
      gsettings set org.mate.screensaver themes \"['screensavers-$name']\"
      gsettings set org.mate.screensaver lock-enabled false
      mate-screensaver --no-daemon --debug >/tmp/mate-$name.log 2>&1 &
      sleep 3; mate-screensaver-command --activate >/dev/null 2>&1; sleep 4
      mate-screensaver-command --exit >/dev/null 2>&1; sleep 1; kill %1 2>/dev/null" >/dev/null 2>&1 || true
    as_root pkill -u "$user" -f "sleep 30" 2>/dev/null || true
    local ran=no; [ -e "$root/tmp/ran-$name" ] && ran=yes
    echo "  $name | $place | $dir | $form | $ran"
    [ "$ran" = yes ] || grep -i 'theme\|command\|exec' "$root/tmp/mate-$name.log" | head -3 | sed 's/^/      /'
  done
}

make_base
start_x
if [ "${LUMARQ_MANAGER_ENTRIES:-}" = only ]; then
  case_mate_entries
  exit 0
fi
make_savers
for title in "Slide Show" "Video Show" "Flash Show" "Scene Show"; do
  echo "$title needs: $(needs_of "$title")"
done
# Cases by name; a second argument (an extended regular expression) picks some of them.
only="${2:-.}"
run_case() { # run_case NAME FUNCTION ARGUMENTS...
  grep -Eq -- "$only" <<<"$1" || return 0
  shift
  "$@"
}
run_case "slides-run-as-user" case_run_as_user "Slide Show" colours
run_case "slides-verysilent-user" case_verysilent_as_user "Slide Show"
run_case "slides-verysilent-root" case_verysilent_as_root "Slide Show" colours
run_case "slides-deb" case_debian_package "Slide Show" colours
run_case "video-deb" case_debian_package "Video Show" colours
run_case "flash-deb" case_debian_package "Flash Show" colours
run_case "scene-deb" case_debian_package "Scene Show" scene
run_case "video-verysilent-user" case_verysilent_as_user "Video Show"
run_case "flash-verysilent-user" case_verysilent_as_user "Flash Show"
run_case "scene-verysilent-root" case_verysilent_as_root "Scene Show" scene
run_case "managers" case_mate_entries

echo
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
