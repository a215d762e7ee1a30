#!/usr/bin/env bash
# "&MSX!" to the emulator's window: how long the bridge takes from its start (what the launcher's
# "&MSX!" runs, with the option file it has written) until openMSX's window is mapped on the X
# server, against openMSX started alone with the very arguments the bridge gives it.
#
#   bench/openmsx_launch.sh [ROUNDS]      ROUNDS defaults to 10
#
# The option line asks for the most the bridge does: an MSX1 with a cartridge, 512 KB, SCC ON and
# an FM-PAC (so the bridge asks openMSX for the FM-PAC's ROM before its check), 640x480, sound
# quality 3 and VDP sync. The bridge's extra work: reading the option file, one or two
# `openmsx -testconfig` runs, its log. Both run interleaved on one private Xvfb server with SDL's
# dummy sound, after one untimed round each. Each launch: timestamp, start, poll
# `xdotool search --onlyvisible --class openmsx` until the window shows (20 s at most), timestamp,
# end the program. Prints the medians, minimums, maximums and the ratio of the medians; the bound is
# 1.3. FERN_BRIDGE names the bridge to time (build/test's by default), FERN_GAME the cartridge;
# FERN_FMPAC=0 leaves the FM-PAC out of the line, so the bridge runs its check alone.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rounds=${1:-10}
if ! [[ $rounds =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [ROUNDS]   (a positive whole number, 10 by default)" >&2
  exit 2
fi
# Debian packages: openMSX with C-BIOS, and the X server with its tools.
. "$root/scripts/lib/packages.sh"
ensure_packages "${RUN_PACKAGES[@]}" xvfb xauth xdotool

bridge=${FERN_BRIDGE:-$root/build/test/app/emulator/fern-bridge}
game=${FERN_GAME:-$root/build/test/app/games/ferntitle.rom}
fmpac=${FERN_FMPAC:-1}
openmsx=$(command -v openmsx) || { echo "openMSX is needed: apt-get install openmsx cbios" >&2; exit 1; }
for file in "$bridge" "$game"; do
  [ -f "$file" ] || { echo "$file is missing: build the tree first (cmake --build build/test)" >&2; exit 1; }
done

work=$(mktemp -d -t fern-openmsx-launch.XXXXXX)
xvfb_pid=""
prog_pid=""
cleanup() {
  local status=$?
  trap - EXIT INT TERM
  if [ -n "$prog_pid" ]; then
    kill -TERM "$prog_pid" 2>/dev/null || true
    wait "$prog_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill -TERM "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

. "$root/bench/private_x.sh"

export OPENMSX_HOME=$work/openmsx SDL_AUDIODRIVER=dummy
app=$work/front
mkdir -p "$app/emulator" "$app/disks" "$OPENMSX_HOME"
cp "$bridge" "$app/emulator/fern-bridge"
: >"$app/disks/drivea.dsk"
: >"$app/disks/driveb.dsk"
cp "$game" "$work/game.rom"
printf '%s\r\n' "$work/game.rom -diska $app/disks/drivea.dsk -diskb $app/disks/driveb.dsk -msx1 -rom 0,0 -sq 3 \
-volume 15 -video 2$([ "$fmpac" = 0 ] || echo " -fmpac $fmpac") -scc 1 -ram 32 -sprite 1 -sync 1 -chipset 255 -sound 255 -tape msx.cas -verbose 0" \
  >"$app/FERN.CFG"
mapfile -t arguments < <(cd "$work" && "$app/emulator/fern-bridge" --dry-run "@$app/FERN.CFG" 2>/dev/null)
echo "openMSX's arguments: ${arguments[*]}"

window_ms() { # window_ms COMMAND...: milliseconds from the start until openMSX's window shows
  local start end
  start=$(date +%s%N)
  (cd "$work" && exec "$@") >/dev/null 2>&1 &
  prog_pid=$!
  for ((i = 0; ; i++)); do
    xdotool search --onlyvisible --class openmsx >/dev/null 2>&1 && break
    if ((i >= 4000)) || ! kill -0 "$prog_pid" 2>/dev/null; then
      echo "no openMSX window from: $*" >&2
      exit 1
    fi
    pause 0.005
  done
  end=$(date +%s%N)
  kill -TERM "$prog_pid" 2>/dev/null || true
  wait "$prog_pid" 2>/dev/null || true
  prog_pid=""
  # The next launch must not find this window.
  while xdotool search --class openmsx >/dev/null 2>&1; do pause 0.01; done
  echo $(((end - start) / 1000000))
}

bridged=() alone=()
window_ms "$app/emulator/fern-bridge" "@$app/FERN.CFG" >/dev/null
window_ms "$openmsx" "${arguments[@]}" >/dev/null
for ((round = 0; round < rounds; round++)); do
  bridged+=("$(window_ms "$app/emulator/fern-bridge" "@$app/FERN.CFG")")
  alone+=("$(window_ms "$openmsx" "${arguments[@]}")")
done
grep '^Said: ' "$app/emulator/bridge.log" || true

stats() { # stats VALUES...: median min max
  printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; print m, v[1], v[NR] }'
}
read -r bm bmin bmax <<<"$(stats "${bridged[@]}")"
read -r am amin amax <<<"$(stats "${alone[@]}")"
printf '%-28s median %6s ms   min %5s   max %5s   (%d rounds)\n' "bridge (\"&MSX!\")" "$bm" "$bmin" "$bmax" "$rounds"
printf '%-28s median %6s ms   min %5s   max %5s\n' "openMSX alone" "$am" "$amin" "$amax"
awk -v b="$bm" -v a="$am" 'BEGIN { r = b / a; printf "ratio %.2f (bound 1.30): %s\n", r, r <= 1.3 ? "within" : "OVER" }'
