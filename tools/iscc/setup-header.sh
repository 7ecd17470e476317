#!/bin/sh
# A self-installing screensaver. Run it:  sh "./@FILE@"  [/SILENT | /VERYSILENT]
# This shell part needs only the base system. It checks that the Debian packages the saver needs
# are installed in versions new enough, offers to install the missing ones through apt (with
# consent), and then starts the installer program that follows it in this file.
title='@TITLE@'
needs='@NEEDS@'
upgrade_to='@UPGRADE_TO@'
header_lines=@HEADER_LINES@
stub_size=@STUB_SIZE@

# The installer program gets the PATH it was given; this part falls back on the system's tools.
given_path=$PATH
command -v od >/dev/null 2>&1 && command -v tail >/dev/null 2>&1 || PATH=${PATH:+$PATH:}/usr/bin:/bin

case $0 in
  /*) self=$0 ;;
  *) self=$(pwd)/$0 ;;
esac
# On a display, with no terminal to read, messages go to a window when a dialog program exists.
graphical=no
if [ ! -t 2 ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then graphical=yes; fi

mode=wizard
for argument in "$@"; do
  case $(printf '%s' "$argument" | tr '[:lower:]' '[:upper:]') in
    /VERYSILENT | -VERYSILENT) mode=verysilent ;;
    /SILENT | -SILENT) [ "$mode" = wizard ] && mode=silent ;;
  esac
done

say() {
  printf '%s\n' "$1" >&2
  [ "$mode" = verysilent ] && return 0
  [ "$graphical" = yes ] || return 0
  if command -v zenity >/dev/null 2>&1; then zenity --error --title="$title setup" --no-wrap --text="$1" 2>/dev/null
  elif command -v kdialog >/dev/null 2>&1; then kdialog --title "$title setup" --error "$1" 2>/dev/null
  elif command -v xmessage >/dev/null 2>&1; then xmessage -center "$1" 2>/dev/null
  fi
  return 0
}

# Yes only when the person at the computer says so.
consent() {
  question="$1"
  if [ -t 0 ] && [ -t 2 ]; then
    printf '%s [Y/n] ' "$question" >&2
    read -r answer || return 1
    case $answer in '' | [Yy]*) return 0 ;; *) return 1 ;; esac
  fi
  if [ "$graphical" = yes ]; then
    if command -v zenity >/dev/null 2>&1; then zenity --question --title="$title setup" --no-wrap --text="$question" 2>/dev/null; return $?; fi
    if command -v kdialog >/dev/null 2>&1; then kdialog --title "$title setup" --yesno "$question" 2>/dev/null; return $?; fi
    # pkexec's own prompt names the command and asks for the password: that is the consent.
    command -v pkexec >/dev/null 2>&1 && return 0
  fi
  return 1
}

@NEEDS_CHECK@

installed() {
  [ -n "$(installed_version "$1")" ] && return 0
  # A package of another name may provide it (renamed libraries on newer releases).
  dpkg-query -W -f='${db:Status-Abbrev}|${Provides}\n' 2>/dev/null |
    grep -Eq "^ii[^|]*\|(.*[ ,])?$1([ ,(]|\$)"
}

# The name of a need that apt can install here (Debian 13 knows some libraries by their newer
# names only); the first name when apt does not say.
installable_name() {
  for name in $(printf '%s' "$1" | tr ',' ' '); do
    [ -n "$(candidate_version "$name")" ] && { printf '%s' "$name"; return 0; }
  done
  printf '%s' "${1%%,*}"
}

# Sets missing to the needs none of whose names is installed, each by the name apt installs.
missing_packages() {
  missing=
  while read -r names least parts label; do
    [ -n "$names" ] || continue
    found=no
    for name in $(printf '%s' "$names" | tr ',' ' '); do
      installed "$name" && { found=yes; break; }
    done
    [ "$found" = yes ] || missing="$missing $(installable_name "$names")"
  done <<NEEDS
$needs
NEEDS
  missing=${missing# }
}

# The packages the saver needs, by their first names.
package_names() {
  printf '%s\n' "$needs" | while read -r names rest; do [ -n "$names" ] && printf '%s ' "${names%%,*}"; done
}

is_root() { [ "$(id -u)" = 0 ]; }

stop_missing() {
  if is_root; then command="apt-get install $missing"; else command="sudo apt-get install $missing"; fi
  say "$title cannot be installed: it needs these packages, which this computer does not have:
  $missing
$1
Install them with this command, then run the setup again:
  $command"
  exit 1
}

apt_install() {
  "$@" /bin/sh -c 'DEBIAN_FRONTEND=noninteractive; export DEBIAN_FRONTEND
    apt-get -q update >&2 && apt-get -q -y install "$@" >&2' apt-install $missing
}

get_missing() {
  command -v apt-get >/dev/null 2>&1 || stop_missing "This computer has no apt to install them with."
  if [ "$mode" != wizard ]; then
    is_root || stop_missing "The silent setup does not ask for permission to install them."
    apt_install || stop_missing "apt could not install them."
    return
  fi
  consent "$title needs these packages, which this computer does not have:
  $missing
Install them now with apt?" || stop_missing "They were not installed."
  if is_root; then
    apt_install || stop_missing "apt could not install them."
  elif [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && command -v pkexec >/dev/null 2>&1 && apt_install pkexec; then
    :
  elif [ -t 0 ] && command -v sudo >/dev/null 2>&1; then
    apt_install sudo || stop_missing "apt could not install them."
  else
    stop_missing "There is no way here to ask for the administrator's permission."
  fi
}

# Without dpkg there is no package to name: the installer's own libraries decide.
check_libraries() {
  not_found=$(ldd "$1" 2>/dev/null | grep 'not found')
  [ -z "$not_found" ] && return 0
  say "$title cannot be installed: this computer lacks libraries it needs:
$not_found
On Debian or Ubuntu these come with the packages:
  $(package_names)"
  exit 1
}

# The uninstaller is this same file without the saver: it needs no check.
set -- $(tail -c 4 "$self" | od -An -tu1) "$@"
kind=$1
shift 4
if [ "$kind" = 1 ] && command -v dpkg-query >/dev/null 2>&1; then
  # A saver made on a newer system cannot run here, whatever apt installs.
  check_versions
  [ -z "$refusal" ] || { say "$refusal"; exit 1; }
  missing_packages
  if [ -n "$missing" ]; then
    get_missing
    missing_packages
    [ -z "$missing" ] || stop_missing "apt did not install them all."
    check_versions
    [ -z "$refusal" ] || { say "$refusal"; exit 1; }
  fi
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/lumarq-setup.XXXXXX") || { say "$title: cannot make a temporary folder."; exit 1; }
trap 'rm -rf "$work"' EXIT
trap 'exit 1' HUP INT TERM
tail -n +"$((header_lines + 1))" "$self" | head -c "$stub_size" >"$work/setup" && chmod 700 "$work/setup" ||
  { say "$title: cannot unpack the installer into $work."; exit 1; }
command -v dpkg-query >/dev/null 2>&1 || check_libraries "$work/setup"
PATH=$given_path "$work/setup" --image="$self" "$@"
exit $?
