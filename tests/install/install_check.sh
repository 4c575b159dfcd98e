#!/usr/bin/env bash
# Installs the game into a fresh prefix, validates its launcher entry and store listing with
# the desktop's own validators, and plays it headless from there: it must find the data
# installed beside it, not the build tree's.
#   install_check.sh BUILD_DIR APP_ID
set -euo pipefail
build="$1" id="$2"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix/usr" >/dev/null
# Moved after installing: the game must not depend on the prefix it was installed to.
mv "$prefix/usr" "$prefix/moved"
root="$prefix/moved"

desktop-file-validate "$root/share/applications/$id.desktop"
appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml" >/dev/null
for size in 16 22 24 32 48 64 96 128 256 512; do
  icon="$root/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -s "$icon" ] || { echo "missing icon $icon"; exit 1; }
done
grep -q "^Icon=$id$" "$root/share/applications/$id.desktop"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$root/share/metainfo/$id.metainfo.xml"

play() {
  env -u ORBIVANE_DATA "$root/bin/orbivane" --headless --frames 30 --room level1 --store none \
    --save-dir "$prefix/save" --dump "$prefix/state.json" 2>"$prefix/stderr"
}
play
grep -q '"room":"level1"' "$prefix/state.json"

# Break an installed room file: the game must now fail naming the installed file.
echo "notAKind 0 0" >>"$root/share/orbivane/rooms/level1.room"
if play; then echo "the installed game did not read its installed room file"; exit 1; fi
grep -q "$root/share/orbivane/rooms/level1.room" "$prefix/stderr" || { cat "$prefix/stderr"; exit 1; }
echo "install check passed"
