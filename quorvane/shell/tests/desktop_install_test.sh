#!/usr/bin/env bash
# The installation as a desktop meets it: `cmake --install` of the build into a scratch
# prefix, then the installed program's version, the desktop entry checked by
# desktop-file-validate (no error, no hint), the icon of every size, and, with the installed
# tree as the only data folder of a fresh user, "*.ws" files known as workspaces (the install
# step brought the prefix's MIME database up to date) whose default program is the installed
# entry. Last, the installed program started on an X server of its own (Xvfb) with the source, build
# and shared data folders hidden (a mount namespace lays empty folders over them): it plays
# the introduction from its own tree and comes to the question of the home location, with no
# other window (no message box).
# Usage: desktop_install_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
source=$(cd "$(dirname "$0")/../../.." && pwd)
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
said=$(env -u DISPLAY "$prefix/bin/quorvane" --version) || fail "quorvane --version ended with an error"
[ "$said" = "Quorvane $version" ] || fail "quorvane --version says '$said', not 'Quorvane $version'"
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
[ -f "$prefix/share/mime/mime.cache" ] || fail "the install step left the MIME database of the prefix out of date"
update-desktop-database "$prefix/share/applications"
printf 'QV\001\002 not text\n' > "$scratch/berlin_night.ws"
type=$(xdg-mime query filetype "$scratch/berlin_night.ws")
[ "$type" = "application/x-quorvane-workspace" ] || fail "a workspace file is of type '$type'"
default=$(xdg-mime query default application/x-quorvane-workspace)
[ "$default" = "quorvane.desktop" ] || fail "the default program of workspaces is '$default'"
echo "installed entry, icons and workspace type pass"

# ---- The installed program started with the source, build and shared data folders hidden,
# on an X server of its own (its windows would be taken for theirs by tests sharing one).
command -v Xvfb >/dev/null || { echo "SKIP: no Xvfb for the installed program's start"; exit 77; }
shared=$(sed -n 's/^QUORVANE_SHARED_DATA:PATH=//p' "$build/CMakeCache.txt")
# Inner folders first: the build folder may lie inside the source folder.
hidden=("$build")
[ -z "$shared" ] || [ ! -d "$shared" ] || hidden+=("$shared")
hidden+=("$source")
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(--map-root-user)
if ! unshare --mount "${as_root[@]}" true 2>/dev/null; then
  echo "SKIP: no mount namespace can be made here to hide the source and build folders"
  exit 77
fi
mkdir -p "$scratch/run/config" "$scratch/run/data" "$scratch/run/runtime"
chmod 700 "$scratch/run/runtime"
exec 5> "$scratch/display"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp > "$scratch/xvfb.log" 2>&1 &
xvfb=$!
exec 5>&-
trap 'kill $xvfb 2>/dev/null; rm -rf "$scratch"' EXIT
for _ in $(seq 1 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
export DISPLAY=:$(head -n1 "$scratch/display")
# In the namespace: the folders hidden, the program started in a fresh user's folders, its
# windows listed until the home location question shows (90 s at most), then the program
# ended. Prints the program's top-level windows of each look, and "ENDED" should it end.
unshare --mount --propagation private "${as_root[@]}" env PROGRAM="$prefix/bin/quorvane" LOG="$scratch/program.log" \
  XDG_CONFIG_HOME="$scratch/run/config" XDG_DATA_HOME="$scratch/run/data" XDG_RUNTIME_DIR="$scratch/run/runtime" \
  bash -c '
    for dir in "$@"; do [ ! -d "$dir" ] || mount -t tmpfs -o ro,size=1k hidden "$dir" || exit 3; done
    for dir in "$@"; do [ ! -d "$dir" ] || [ -z "$(ls -A "$dir")" ] || exit 4; done
    "$PROGRAM" > "$LOG" 2>&1 &
    pid=$!
    deadline=$((SECONDS + 90))
    while [ $SECONDS -lt $deadline ]; do
      if ! kill -0 $pid 2>/dev/null; then echo ENDED; break; fi
      windows=$(xwininfo -root -children | grep "(\"quorvane\" " || true)
      if grep -q "\"Home location\"" <<<"$windows"; then break; fi
      sleep 0.5
    done
    printf "%s\n" "$windows"
    kill $pid 2>/dev/null && wait $pid 2>/dev/null
    exit 0
  ' hide "${hidden[@]}" > "$scratch/windows.txt" || fail "the source and build folders could not be hidden (status $?)"
cat "$scratch/windows.txt"
! grep -q '^ENDED' "$scratch/windows.txt" || fail "the installed program ended at its start: $(cat "$scratch/program.log")"
grep -q '"Home location"' "$scratch/windows.txt" ||
  fail "the installed program did not come to the home location question within 90 s: $(cat "$scratch/program.log")"
others=$(grep -v '"Home location"\|"Quorvane 4"\|"QV4"\|(has no name)' "$scratch/windows.txt" || true)
[ -z "$others" ] || fail "the installed program showed other windows: $others"
echo "the installed program starts without its source and build folders"
