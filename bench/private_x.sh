# Sourced by the benchmarks that time windows (startup.sh, openmsx_launch.sh), once they have made
# their scratch folder $work and an EXIT trap that ends $xvfb_pid: gives `pause SECONDS` (a sleep
# that starts no process) and a private Xvfb server on a free display, with DISPLAY and XAUTHORITY
# exported and xvfb_pid set, or ends the script when the server does not start.
# A pipe nobody writes to: `read -t` on it is a sleep without starting a process.
mkfifo "$work/tick"
exec {tick}<>"$work/tick"
pause() { read -r -t "$1" -u "$tick" || true; }

# A free display number from 97 up, with a private authorization cookie.
display=97
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
export DISPLAY=":$display"
export XAUTHORITY=$work/Xauthority
: >"$XAUTHORITY"
xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$(mcookie)"
# -noreset: without it the server resets each time its last client leaves, between two launches,
# and a program that connects during the reset fails to open the display.
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp -noreset -auth "$XAUTHORITY" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for ((i = 0; ; i++)); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  if ((i >= 1000)) || ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "Xvfb on $DISPLAY did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
  fi
  pause 0.01
done
