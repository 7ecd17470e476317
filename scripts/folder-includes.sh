#!/usr/bin/env bash
# Prints the include edges between the top folders of src/ and fails when they form a circle,
# or when a folder at the bottom (platform, startup) includes any other folder of src/.
# Usage: scripts/folder-includes.sh [SRC_DIR]
set -euo pipefail
src="${1:-$(dirname "$0")/../src}"
cd "$src"
bottom=" platform startup "
folders=" $(find . -mindepth 1 -maxdepth 1 -type d -printf '%f ') "

edges=$(grep -rEo --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^"/]+/' . |
    sed -E 's|^\./([^/]+)/[^:]*:.*"([^"/]+)/$|\1 \2|' |
    while read -r owner target; do
        [[ "$owner" != "$target" && "$folders" == *" $target "* ]] && echo "$owner $target"
    done | sort -u)

echo "$edges" | sed 's/ / -> /'
status=0
while read -r owner target; do
    if [[ "$bottom" == *" $owner "* ]]; then
        echo "$owner includes $target" >&2
        status=1
    fi
done <<< "$edges"
if ! echo "$edges" | tsort > /dev/null 2> /tmp/folder-includes.$$; then
    sed 's/^tsort: /circle: /' /tmp/folder-includes.$$ >&2
    status=1
fi
rm -f /tmp/folder-includes.$$
exit $status
