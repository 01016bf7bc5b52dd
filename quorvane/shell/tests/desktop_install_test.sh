#!/usr/bin/env bash
# The installation as a desktop meets it: `cmake --install` of the build into a scratch
# prefix, then the desktop entry checked by desktop-file-validate (no error, no hint), the
# icon of every size, and, with the installed tree as the only data folder of a fresh user,
# "*.ws" files known as workspaces whose default program is the installed entry.
# Usage: desktop_install_test.sh BUILD_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" > "$scratch/install.log" || { cat "$scratch/install.log"; fail "cmake --install"; }

entry=$prefix/share/applications/quorvane.desktop
[ -f "$entry" ] || fail "no $entry"
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate says: $report"
grep -qx "Exec=$prefix/bin/quorvane %f" "$entry" || fail "Exec is not the installed program: $(grep ^Exec "$entry")"
[ -x "$prefix/bin/quorvane" ] || fail "no installed program at $prefix/bin/quorvane"
grep -qx "Icon=quorvane" "$entry" || fail "no Icon"
grep -qx "MimeType=application/x-quorvane-workspace;" "$entry" || fail "no MimeType"
for size in 16 22 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/quorvane.png
  [ -f "$icon" ] || fail "no icon $icon"
  # The PNG header's width and height (bytes 17-24) are the folder's size.
  dims=$(od -An -tu1 -j16 -N8 "$icon" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$dims" = "$size $size" ] || fail "$icon is $dims"
done
[ -f "$prefix/share/mime/packages/quorvane.xml" ] || fail "no MIME package"

# A fresh user whose only data folder is the installed tree; xdg-mime asks gio (as on a
# GNOME desktop), which reads the shared MIME database and the desktop entries from it.
export HOME=$scratch/home XDG_DATA_HOME=$scratch/home/.local/share XDG_CONFIG_HOME=$scratch/home/.config
export XDG_DATA_DIRS=$prefix/share XDG_CURRENT_DESKTOP=GNOME
unset XDG_CONFIG_DIRS DE KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID DESKTOP_SESSION
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
update-mime-database "$prefix/share/mime"
update-desktop-database "$prefix/share/applications"
printf 'QV\001\002 not text\n' > "$scratch/berlin_night.ws"
type=$(xdg-mime query filetype "$scratch/berlin_night.ws")
[ "$type" = "application/x-quorvane-workspace" ] || fail "a workspace file is of type '$type'"
default=$(xdg-mime query default application/x-quorvane-workspace)
[ "$default" = "quorvane.desktop" ] || fail "the default program of workspaces is '$default'"
echo "installed entry, icons and workspace type pass"
