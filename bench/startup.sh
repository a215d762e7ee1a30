#!/usr/bin/env bash
# Start-up time benchmark: how long each program takes from its launch until its main window is
# mapped and visible on the X server, for the launcher (build/release/app/fern) playing its
# start-up song, the same launcher with a player that plays nothing (bench/fern_without_music),
# an empty Qt 6 Widgets main window built in the same tree (bench/bare_window) and Debian's
# openMSX Catapult.
#
#   bench/startup.sh [ROUNDS]      ROUNDS defaults to 15
#
# With FERN_BASELINE=PATH/app/fern (another build of the launcher, an older commit's for example),
# that launcher runs interleaved with the others as "baseline", and the report gives the
# difference of the two launchers' medians.
#
# The four run interleaved (fern, silent, bare, catapult, fern, ...) on one private Xvfb server and
# one private PulseAudio server with a null sink (the song plays into it), after one untimed
# warm-up round. Each launch: timestamp, start the program, poll
# `xdotool search --onlyvisible --name '^TITLE$'` every few milliseconds until the window shows
# (20 s at most), timestamp, then end the program and wait for it. Also read at that moment: the
# CPU time the program had used (all its threads, ended ones included: bench/process_cpu), which
# the machine's other load disturbs far less than the wall-clock time.
# Prints the medians, minimums and maximums and the ratios, and writes them to
# bench/results/startup.txt. The targets: the launcher with its music at most 1.5 times the bare
# window's wall-clock time and at most 1.8 times its CPU time (Catapult's own ratios beside them),
# under half Catapult's wall-clock time, and the music's share and the first note as below.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rounds=${1:-15}
if ! [[ $rounds =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [ROUNDS]   (a positive whole number, 15 by default)" >&2
  exit 2
fi

# Debian packages: the build's, plus the X server, its tools, a sound server and Catapult.
. "$root/scripts/lib/packages.sh"
ensure_packages "${BUILD_PACKAGES[@]}" libfluidsynth3 xvfb xauth xdotool pulseaudio openmsx-catapult

build=$root/build/release
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFERN_TESTS=OFF -DFERN_BENCH=ON >/dev/null
cmake --build "$build" --target fern appdir bare_window fern_without_music process_cpu

fern=$build/app/fern
silent=$build/bench/fern_without_music
bare=$build/bench/bare_window
process_cpu=$build/bench/process_cpu
catapult=$(command -v openmsx-catapult)
openmsx=$(command -v openmsx || echo /usr/bin/openmsx)

fern_title='FERN MSX Frontend v.2.0G'
bare_title='bare window'
catapult_title='openMSX Catapult'
catapult_setup_title='Catapult configuration' # its first-run dialog

# --- scratch space, the X server and clean-up -------------------------------------------------
work=$(mktemp -d -t fern-startup.XXXXXX)
xvfb_pid=""
pulse_started=""
prog_pid=""
subscriber=""

stop_group() { # stop_group PID: TERM to its process group, KILL after 5 s, then reap it
  local pid=$1 i
  kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null || true
  for ((i = 0; i < 500; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    read -r -t 0.01 -u "$tick" || true
  done
  kill -KILL -- "-$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

cleanup() {
  local status=$?
  trap - EXIT INT TERM
  [ -n "$prog_pid" ] && stop_group "$prog_pid"
  [ -n "$subscriber" ] && stop_group "$subscriber"
  [ -n "$pulse_started" ] && pulseaudio --kill 2>/dev/null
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

# The same environment for the three: a private home and run-time folder.
export HOME=$work/home
export XDG_RUNTIME_DIR=$work/runtime
export XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache XDG_DATA_HOME=$HOME/.local/share
export OPENMSX_HOME=$HOME/.openMSX
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# The sound server the song plays into: PulseAudio with a null sink, for this run only (a
# machine without a sound card has no other output; one with a card is not made to play).
pulseaudio --daemonize=yes --exit-idle-time=-1 --disallow-exit -n --load=module-null-sink \
  --load=module-native-protocol-unix >"$work/pulse.log" 2>&1 || {
  echo "PulseAudio did not start:" >&2
  cat "$work/pulse.log" >&2
  exit 1
}
pulse_started=1
export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native

# The launcher starts in a folder of game files, as a player would start it.
games=$work/games
mkdir -p "$games"
for name in KNIGHT.ROM GAME1.ROM GAME2.ROM aleste.rom small.rom; do
  head -c 32768 /dev/zero >"$games/$name"
done

# Catapult's settings, as its first-run dialog leaves them ("openMSX executable" confirmed, the
# hardware check off): with them in place it opens straight on its main window. Put back before
# every launch, so that each one starts from the same state.
catapult_settings() {
  cat >"$HOME/.Catapult" <<EOF
[openMSXpaths]
ExecPath=$openmsx
[configuration]
InstalledMachines=
InstalledExtensions=
ViewFlags=0
[history]
DiskA=
DiskB=
CartA=
CartB=
Cassette=
Harddisk=
IpsDiskA=
IpsDiskB=
IpsCartA=
IpsCartB=
TypeCartA=
TypeCartB=
MediaInserted=0
UsedMachine=
UsedExtensions=
[preferences]
ShowFullScreenWarning=0
ShowScreenshotInfo=0
AutoCreateCassetteRecordFile=0
[connectors]
UsedJoyport1=
UsedJoyport2=
EOF
}

# --- one measurement ------------------------------------------------------------------------
now_us() { now=${EPOCHREALTIME/[.,]/}; } # sets now, in microseconds, without a subshell


running() { # running PID: PID is there and has not ended (a zombie not yet reaped has)
  local stat
  read -r stat <"/proc/$1/stat" 2>/dev/null || return 1
  stat=${stat##*) }
  [ "${stat%% *}" != Z ]
}

visible_titles() { # the titles of the visible windows, for error messages
  local id
  for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    echo "  $(xdotool getwindowname "$id" 2>/dev/null)"
  done
}

# measure NAME: launches NAME once and sets wall_ms and cpu_ms.
measure() {
  local name=$1 title dir t0 t1 now i found=""
  local -a cmd
  case $name in
    fern) title=$fern_title; dir=$games; cmd=("$fern") ;;
    silent) title=$fern_title; dir=$games; cmd=("$silent") ;;
    bare) title=$bare_title; dir=$work; cmd=("$bare") ;;
    catapult) title=$catapult_title; dir=$work; cmd=("$catapult"); catapult_settings ;;
    baseline) title=$fern_title; dir=$games; cmd=("$FERN_BASELINE") ;;
  esac
  local pattern="^${title//./\\.}\$"
  now_us
  t0=$now
  # Its own session and process group, so that it can be ended together with any children.
  (cd "$dir" && exec setsid "${cmd[@]}") >>"$work/$name.log" 2>&1 &
  prog_pid=$!
  for ((i = 0; ; i++)); do
    if xdotool search --onlyvisible --name "$pattern" >/dev/null 2>&1; then
      now_us
      t1=$now
      found=1
      break
    fi
    running "$prog_pid" || break
    now_us
    ((now - t0 < 20000000)) || break
    pause 0.003
  done
  if [ -z "$found" ]; then
    if running "$prog_pid"; then
      echo "$name: no visible window titled '$title' within 20 s. Visible windows:" >&2
    else
      echo "$name: ended before it showed a window titled '$title'. Visible windows:" >&2
    fi
    visible_titles >&2
    echo "Its output:" >&2
    tail -n 20 "$work/$name.log" >&2
    exit 1
  fi
  cpu_ms=$(awk -v n="$("$process_cpu" "$prog_pid")" 'BEGIN { printf "%.1f", n / 1e6 }')
  wall_ms=$(awk -v d="$((t1 - t0))" 'BEGIN { printf "%.1f", d / 1e3 }')
  if [ "$name" = catapult ] &&
    xdotool search --onlyvisible --name "^$catapult_setup_title\$" >/dev/null 2>&1; then
    echo "catapult showed its first-run dialog: the settings file did not take" >&2
    exit 1
  fi
  stop_group "$prog_pid"
  prog_pid=""
}

# --- the rounds -----------------------------------------------------------------------------
programs=(fern silent bare catapult)
[ -n "${FERN_BASELINE:-}" ] && programs+=(baseline)
declare -A walls cpus
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

echo "Warm-up round (not counted)..."
for name in "${programs[@]}"; do measure "$name"; done

for ((r = 1; r <= rounds; r++)); do
  line="round $r/$rounds:"
  for name in "${programs[@]}"; do
    measure "$name"
    walls[$name]+="${walls[$name]:+ }$wall_ms"
    cpus[$name]+="${cpus[$name]:+ }$cpu_ms"
    line+=" $name ${wall_ms} ms (cpu ${cpu_ms});"
  done
  echo "$line"
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# --- the first note ---------------------------------------------------------------------------
# From the launcher's start until the sound server has its audio stream (FluidSynth writes its
# first samples as soon as the stream exists): the sink input's appearance, stamped as `pactl
# subscribe` reports it. The launcher is ended once it is there.
# Its own process group, ended as one with stop_group.
setsid bash -c 'pactl subscribe 2>/dev/null | while read -r event; do echo "${EPOCHREALTIME/[.,]/} $event"; done' \
  >"$work/pulse_events" &
subscriber=$!
pause 0.3
exec {events}<"$work/pulse_events"
first_notes=""
note_rounds=$(((rounds + 1) / 2))
for ((r = 1; r <= note_rounds; r++)); do
  while read -r -u "$events" _; do :; done # what came before this launch
  now_us
  t0=$now
  (cd "$games" && exec setsid "$fern") >>"$work/fern.log" 2>&1 &
  prog_pid=$!
  heard=""
  while [ -z "$heard" ]; do
    if read -r -u "$events" stamp event; then
      [[ $event == *"'new' on sink-input"* ]] && ((stamp > t0)) && heard=$stamp
    else
      now_us
      if ((now - t0 > 10000000)); then
        echo "fern: no audio stream within 10 s" >&2
        exit 1
      fi
      pause 0.003
    fi
  done
  stop_group "$prog_pid"
  prog_pid=""
  first_notes+="${first_notes:+ }$(awk -v d="$((heard - t0))" 'BEGIN { printf "%.1f", d / 1e3 }')"
done
stop_group "$subscriber"
subscriber=""

# --- the figures ----------------------------------------------------------------------------
stats() { # stats VALUES...: "median min max"
  printf '%s\n' "$@" | sort -g | awk '
    { v[NR] = $1 }
    END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
          printf "%.1f %.1f %.1f\n", m, v[1], v[NR] }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
verdict() { awk -v r="$1" -v limit="$2" -v strict="$3" \
  'BEGIN { ok = strict ? r < limit : r <= limit; print ok ? "met" : "MISSED" }'; }

declare -A median cpu_median
table=""
for name in "${programs[@]}"; do
  # shellcheck disable=SC2086 # the lists are words on purpose
  read -r med lo hi < <(stats ${walls[$name]})
  # shellcheck disable=SC2086
  read -r cmed clo chi < <(stats ${cpus[$name]})
  median[$name]=$med
  cpu_median[$name]=$cmed
  table+=$(printf '%-9s %9s %9s %9s   %9s %9s %9s' "$name" "$med" "$lo" "$hi" "$cmed" "$clo" "$chi")
  table+=$'\n'
done

r_bare=$(ratio "${median[fern]}" "${median[bare]}")
r_cat=$(ratio "${median[fern]}" "${median[catapult]}")
c_bare=$(ratio "${cpu_median[fern]}" "${cpu_median[bare]}")
c_cat=$(ratio "${cpu_median[fern]}" "${cpu_median[catapult]}")
cat_bare=$(ratio "${median[catapult]}" "${median[bare]}")
ccat_bare=$(ratio "${cpu_median[catapult]}" "${cpu_median[bare]}")
s_bare=$(ratio "${median[silent]}" "${median[bare]}")
sc_bare=$(ratio "${cpu_median[silent]}" "${cpu_median[bare]}")
music_wall=$(awk -v a="${median[fern]}" -v b="${median[silent]}" 'BEGIN { printf "%.1f", a - b }')
music_cpu=$(awk -v a="${cpu_median[fern]}" -v b="${cpu_median[silent]}" 'BEGIN { printf "%.1f", a - b }')

report=$(
  cat <<EOF
Start-up time until the main window is mapped and visible ($rounds rounds, interleaved, after one
warm-up round; Xvfb $DISPLAY 1280x1024x24; $(nproc) cores; load average before $load_before,
after $load_after; $(date -u '+%Y-%m-%d %H:%M UTC'))

Detection: xdotool search --onlyvisible --name polled every ~3 ms; the window looked for:
  fern      '$fern_title' (its main window, the first it shows), started in a folder of 5 *.rom files;
            its start-up song plays into the PulseAudio null sink
  silent    the same window of the same launcher, whose player plays nothing
  bare      '$bare_title' (an empty QMainWindow, bench/bare_window)
  catapult  '$catapult_title' (its main window; its settings file is put in place before each
            launch, so its first-run dialog '$catapult_setup_title' never shows: checked)
Programs: $fern
          $silent
          $bare
          $catapult ($(dpkg-query -W -f='${Version}' openmsx-catapult)), Qt $(dpkg-query -W -f='${Version}' qt6-base-dev)

                 wall clock, ms                 CPU time used by then, ms
program      median       min       max      median       min       max
${table}
ratios of the medians           wall clock   CPU time
  fern / bare      $(printf '%10s %10s' "$r_bare" "$c_bare")   targets at most 1.5 (wall clock): $(verdict "$r_bare" 1.5 0), at most 1.8 (CPU time): $(verdict "$c_bare" 1.8 0)
  catapult / bare  $(printf '%10s %10s' "$cat_bare" "$ccat_bare")   (beside the targets above)
  fern / catapult  $(printf '%10s %10s' "$r_cat" "$c_cat")   target under 0.5: $(verdict "$r_cat" 0.5 1)
  silent / bare    $(printf '%10s %10s' "$s_bare" "$sc_bare")
the music's share: $music_wall ms wall clock, $music_cpu ms CPU time (fern - silent); targets
  at most 5 ms: $(verdict "$music_wall" 5 0), at most 3 ms: $(verdict "$music_cpu" 3 0)
the first note (launch until the sink input appears), ms, $note_rounds rounds: median, min, max
  $(stats $first_notes)   target (median) at most 250: $(verdict "$(stats $first_notes | cut -d' ' -f1)" 250 0)
  per round: $first_notes
$([ -n "${FERN_BASELINE:-}" ] && awk -v a="${median[fern]}" -v b="${median[baseline]}" -v c="${cpu_median[fern]}" \
  -v d="${cpu_median[baseline]}" -v p="$FERN_BASELINE" \
  -v e="${median[bare]}" -v f="${cpu_median[bare]}" \
  'BEGIN { printf "fern - baseline: %+.1f ms wall clock, %+.1f ms CPU time (baseline: %s)\n", a - b, c - d, p
           printf "  baseline / bare  %10.2f %10.2f\n", b / e, d / f }')

Per round, wall clock ms:
  fern      ${walls[fern]}
  silent    ${walls[silent]}
  bare      ${walls[bare]}
  catapult  ${walls[catapult]}
Per round, CPU ms:
  fern      ${cpus[fern]}
  silent    ${cpus[silent]}
  bare      ${cpus[bare]}
  catapult  ${cpus[catapult]}
EOF
)

echo
echo "$report"
mkdir -p "$root/bench/results"
echo "$report" >"$root/bench/results/startup.txt"
echo
echo "Written to bench/results/startup.txt"
