# needs: one line a package the saver needs: its names (alternatives, separated by commas), the
# least version it must have ("-" for any), how many dotted parts of a version a person is
# shown, and what a person calls it. upgrade_to: the oldest system the saver runs on.

# The version of an installed package; nothing when it is not installed.
installed_version() {
  dpkg-query -W -f='${db:Status-Abbrev}|${Version}\n' "$1" 2>/dev/null | while IFS='|' read -r state version; do
    case $state in ii*) printf '%s' "$version" ;; esac
  done
}

# The version apt would install; nothing when it knows none.
candidate_version() {
  command -v apt-cache >/dev/null 2>&1 || return 0
  LC_ALL=C apt-cache policy "$1" 2>/dev/null | while read -r key value; do
    [ "$key" = Candidate: ] && [ "$value" != '(none)' ] && printf '%s' "$value"
  done
}

# "6.8.2+dfsg-9" shown with 2 parts: "6.8".
shown_version() {
  rest=${1#*:}
  rest=${rest%-*}
  [ "$2" = 0 ] && { printf '%s' "$rest"; return 0; }
  shown=
  count=0
  while [ "$count" -lt "$2" ] && [ -n "$rest" ]; do
    shown=${shown:+$shown.}${rest%%.*}
    case $rest in *.*) rest=${rest#*.} ;; *) rest= ;; esac
    count=$((count + 1))
  done
  printf '%s' "$shown"
}

# The version this computer has of a need, installed or else installable.
version_here() {
  for name in $(printf '%s' "$1" | tr ',' ' '); do
    here=$(installed_version "$name")
    [ -n "$here" ] && { printf '%s' "$here"; return 0; }
  done
  for name in $(printf '%s' "$1" | tr ',' ' '); do
    here=$(candidate_version "$name")
    [ -n "$here" ] && { printf '%s' "$here"; return 0; }
  done
  return 0
}

# This computer's system as a person names it; nothing when it does not say.
this_system() {
  [ -r /etc/os-release ] || return 0
  (
    . /etc/os-release 2>/dev/null
    if [ "${ID:-}" = debian ] && [ -n "${VERSION_ID:-}" ]; then printf 'Debian %s' "$VERSION_ID"
    elif [ -n "${NAME:-}" ] && [ -n "${VERSION_ID:-}" ]; then printf '%s %s' "$NAME" "$VERSION_ID"
    fi
  )
}

# Sets refusal to what a person is told when this computer's libraries are older than the saver
# needs (the first such need decides); leaves it empty when the saver can run here.
check_versions() {
  refusal=
  while read -r names least parts label; do
    [ -n "$names" ] && [ "$least" != - ] || continue
    here=$(version_here "$names")
    [ -n "$here" ] || continue
    dpkg --compare-versions "$here" ge "$least" && continue
    system=$(this_system)
    refusal="This screensaver was made on a newer system ($label $(shown_version "$least" "$parts")) than this computer has ($label $(shown_version "$here" "$parts")). Ask its author for a copy made on ${system:-this computer's system}, or upgrade to ${upgrade_to:-a newer system}."
    return 0
  done <<NEEDS
$needs
NEEDS
}
