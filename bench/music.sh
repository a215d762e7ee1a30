#!/usr/bin/env bash
# The music on a sound card, heard at a private PulseAudio null sink's monitor:
#   - the gap between two songs: bench/midi_player --gap plays a song whose last MIDI event is at
#     2.0 s twice in a row, the second started by the first's end notice; the recording of the
#     sink's monitor (parec) gives both songs' first sound, and the gap is the second's first sound
#     minus (the first's first sound + 2.0 s): from the last event to the next song's first note
#     (target at most 1.5 s);
#   - the processor time while a 20 s song plays (target 5 % of a core) and while stopped (0 %).
#
#   bench/music.sh [ROUNDS]      ROUNDS of the gap, 5 by default
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rounds=${1:-5}
build=$root/build/release
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFERN_TESTS=OFF -DFERN_BENCH=ON >/dev/null
cmake --build "$build" --target midi_player >/dev/null
player=$build/bench/midi_player

work=$(mktemp -d -t fern-music.XXXXXX)
pulse_started=""
cleanup() {
  local status=$?
  [ -n "$pulse_started" ] && pulseaudio --kill 2>/dev/null
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT

export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
pulseaudio --daemonize=yes --exit-idle-time=-1 --disallow-exit -n --load="module-null-sink sink_name=fern" \
  --load=module-native-protocol-unix >"$work/pulse.log" 2>&1
pulse_started=1
export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native

# onsets RAW: the times (s) at which sound starts after at least 200 ms of silence, from 16-bit
# mono samples at 44100 Hz, in blocks of 5 ms.
onsets() {
  od -An -v -td2 -w2 "$1" | awk '
    { v = $1 < 0 ? -$1 : $1; if (v > peak) peak = v; n++
      if (n % 220 == 0) { t = n / 44100
        if (peak > 300) { if (quiet >= 0.2) printf "%.3f\n", t - 0.005; quiet = 0 } else quiet += 0.005
        peak = 0 } }
    BEGIN { quiet = 1 }'
}

gaps=""
for ((r = 1; r <= rounds; r++)); do
  parec -d fern.monitor --format=s16le --rate=44100 --channels=1 --latency-msec=5 >"$work/rec.raw" &
  rec=$!
  # parec takes a second or two to deliver its first samples; the recording must hold the first
  # song's first note.
  for ((i = 0; i < 100; i++)); do
    [ -s "$work/rec.raw" ] && break
    sleep 0.1
  done
  sleep 0.3
  "$player" --gap
  kill "$rec"
  wait "$rec" 2>/dev/null || true
  mapfile -t starts < <(onsets "$work/rec.raw")
  if ((${#starts[@]} != 2)); then
    echo "round $r: expected two songs, heard ${#starts[@]} onsets: ${starts[*]}" >&2
    exit 1
  fi
  gap=$(awk -v a="${starts[0]}" -v b="${starts[1]}" 'BEGIN { printf "%.0f", (b - a - 2.0) * 1000 }')
  echo "round $r: first song at ${starts[0]} s, second at ${starts[1]} s: last event to next note $gap ms"
  gaps+=" $gap"
done
# shellcheck disable=SC2086
echo "last event to the next song's first note, ms: median $(printf '%s\n' $gaps | sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }') (rounds:$gaps)"
"$player" --play
