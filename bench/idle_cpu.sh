#!/usr/bin/env bash
# Measures what the idle program costs, over a stretch of seconds (default
# 10) in each of four states: the tablet closed (coordinates off), open and
# silent (the simulated tablet is connected but sends nothing), with the
# View A File dialog open over it, and with a lines run's prompt waiting for
# it. For each: the CPU time of the process this script starts, all its
# threads together (the event loop and the serial receiver), and how often
# its threads woke up (their voluntary context switches). Needs tmux and a
# build in build/.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-10}
work=$(mktemp -d)
link=$work/tablet
sock=vornel-bench-$$
sim=
trap 'tmux -L $sock kill-server 2>/dev/null; [ -n "$sim" ] && kill "$sim" 2>/dev/null; rm -rf "$work"' EXIT
printf 'wait-open\npause %d\nquit\n' $(( (4 * seconds + 30) * 1000 )) > "$work/script"
"$root/build/tablet-sim" --link "$link" --format ascii --script "$work/script" > /dev/null &
sim=$!
for i in $(seq 50); do [ -e "$link" ] && break; sleep 0.1; done
# The shell in the pane writes its own pid and then becomes the program.
tmux -L $sock new-session -d -s b -x 80 -y 25 \
  "cd $work && echo \$\$ > $work/pid && exec env VORNEL_COM1=$link TERM=xterm-256color $root/build/vornel"
for i in $(seq 50); do [ -s "$work/pid" ] && break; sleep 0.1; done
pid=$(cat "$work/pid")
keys() { for k in "$@"; do tmux -L $sock send-keys -t b "$k"; sleep 0.4; done; }
screen() { tmux -L $sock capture-pane -p -t b; }
sleep 1
# The About box, and the note that there is no configuration file yet.
keys Space Enter
# The run time of every thread of the process, in nanoseconds.
cpu() { cat /proc/$pid/task/*/schedstat | awk '{ n += $1 } END { printf "%.0f", n }'; }
wakeups() { cat /proc/$pid/task/*/status | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n }'; }
measure() {
  local name=$1 shown=$2
  if ! screen | grep -qF "$shown"; then
    echo "$name: the screen does not show \"$shown\":" >&2
    screen >&2
    exit 1
  fi
  sleep 0.5
  local c0 w0 c1 w1
  c0=$(cpu); w0=$(wakeups)
  sleep "$seconds"
  c1=$(cpu); w1=$(wakeups)
  awk -v n="$name" -v a="$c0" -v b="$c1" -v s="$seconds" -v w="$((w1 - w0))" \
      -v th="$(ls /proc/$pid/task | wc -l)" \
      'BEGIN { u = (b - a) / 1e9; printf "| %s | %.4f s | %.3f %% | %d | %.1f |\n", n, u, 100 * u / s, th, w / s }'
}
echo "CPU time of process $pid over ${seconds} s in each state:"
echo
echo "| state | CPU time | share | threads | wake-ups/s |"
echo "|---|---|---|---|---|"
measure "tablet closed (coordinates off)" "Help"
keys F9
measure "tablet open, silent" "0.00        0.00"
keys M-f v
measure "View A File dialog open" "Name"
keys Escape
# The communication settings as they are, so that the runs may start; then
# Digitize > Lines into a file.
keys M-s a c Enter M-d l idle.dat Enter
measure "lines run prompt waiting" "Digitizing lines..."
keys Escape M-x
