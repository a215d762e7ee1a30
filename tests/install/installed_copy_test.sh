#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks what a desktop reads (the menu entry, the
# AppStream description, the file types), then starts the installed program the way the desktop
# would, from its menu entry's Exec line with a cartridge, under a temporary home: the program must
# make the player's data folder from the installed template and keep running.
#   installed_copy_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d -t fern-install.XXXXXX)
pid=""
cleanup() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
share=$prefix/share
desktop=$(echo "$share"/applications/*.desktop)
desktop-file-validate "$desktop"
appstream-util validate-relax --nonet "$share"/metainfo/*.metainfo.xml >/dev/null
mkdir "$work/mime"
cp -r "$share/mime/packages" "$work/mime/"
update-mime-database "$work/mime" 2>/dev/null # it notes that the folder is not searched
grep -qx 'application/x-msx-rom:\*\.rom' <(cut -d: -f2- "$work/mime/globs2") || fail "*.rom is not an MSX ROM"
grep -qx 'application/x-msx-disk:\*\.dsk' <(cut -d: -f2- "$work/mime/globs2") || fail "*.dsk is not an MSX disk"
icon=$(sed -n 's/^Icon=//p' "$desktop")
for size in 16x16 48x48 256x256 scalable; do
  ls "$share/icons/hicolor/$size/apps/$icon".* >/dev/null || fail "no $size icon $icon"
done

# The bridge is a program: it lives in libexec, and the template under share holds none.
"$prefix/libexec/fern/fern-bridge" --version | grep -q '^fern-bridge ' || fail "no bridge in libexec/fern"
[ -f "$prefix/libexec/fern/fern-bridge-window.so" ] || fail "no window module beside the bridge in libexec/fern"
if find "$share/fern" -type f -exec file -b {} + | grep -q '^ELF'; then fail "a program in share/fern"; fi

export HOME=$work/home
unset XDG_DATA_HOME
mkdir -p "$HOME/games"
head -c 16384 /dev/zero >"$HOME/games/My Game.rom"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ "$exec_line" = "fern %f" ] || fail "unexpected Exec line: $exec_line"
cd "$HOME/games"
PATH=$prefix/bin:$PATH QT_QPA_PLATFORM=offscreen fern "$HOME/games/My Game.rom" >"$work/fern.log" 2>&1 &
pid=$!
data=$HOME/.local/share/fern
for _ in $(seq 100); do
  [ -e "$data/.template-manifest" ] && break
  sleep 0.1
done
sleep 1
kill -0 "$pid" 2>/dev/null || { cat "$work/fern.log" >&2; fail "the installed program ended"; }
for name in settings.CFG MSXDATA/gamedata.db music/1.mid images/msx2.bmp disks/drivea.dsk fmsx-dos.txt; do
  [ -f "$data/$name" ] || fail "the data folder lacks $name"
done
[ ! -e "$share/fern/FERN.CFG" ] || fail "the program wrote into the installed template"
[ ! -e "$data/emulator/fmsx-dos.exe" ] || fail "the data folder holds a copy of the bridge"
# The installed bridge serves the data folder it is told of: its machine file, not the template's.
sed -i 's/^MSX2  50Hz C-BIOS_MSX2$/MSX2  50Hz C-BIOS_MSX2+/' "$data/emulator/machines.txt"
printf '%s -diska %s -diskb %s -rom 0,0 -sq 5 -volume 15\r\n' "$HOME/games/My Game.rom" \
  "$data/disks/drivea.dsk" "$data/disks/driveb.dsk" >"$data/FERN.CFG"
"$prefix/libexec/fern/fern-bridge" --folder "$data/emulator/" --dry-run "@$data/FERN.CFG" >"$work/dry-run" 2>&1 ||
  { cat "$work/dry-run" >&2; fail "the installed bridge refused the data folder's launch"; }
grep -qx 'C-BIOS_MSX2+' "$work/dry-run" || { cat "$work/dry-run" >&2; fail "the bridge did not read the data folder's machine file"; }
echo "installed into $prefix; data folder made at first start"
