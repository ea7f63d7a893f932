#!/usr/bin/env bash
# Measures the CPU time Vornel uses over a stretch of seconds (default 10)
# with the coordinate display on and the tablet silent: the simulated
# tablet is connected but sends nothing. The figure is that of the process
# this script starts, all its threads together (the event loop and the
# serial receiver). Needs tmux and a build in build/.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-10}
work=$(mktemp -d)
link=$work/tablet
sock=vornel-bench-$$
sim=
trap 'tmux -L $sock kill-server 2>/dev/null; [ -n "$sim" ] && kill "$sim" 2>/dev/null; rm -rf "$work"' EXIT
printf 'wait-open\npause %d\nquit\n' $(( (seconds + 5) * 1000 )) > "$work/script"
"$root/build/tablet-sim" --link "$link" --format ascii --script "$work/script" > /dev/null &
sim=$!
for i in $(seq 50); do [ -e "$link" ] && break; sleep 0.1; done
# The shell in the pane writes its own pid and then becomes the program.
tmux -L $sock new-session -d -s b -x 80 -y 25 \
  "cd $work && echo \$\$ > $work/pid && exec env VORNEL_COM1=$link TERM=xterm-256color $root/build/vornel"
for i in $(seq 50); do [ -s "$work/pid" ] && break; sleep 0.1; done
pid=$(cat "$work/pid")
sleep 1
tmux -L $sock send-keys -t b Space
sleep 0.5
# The note that there is no configuration file yet.
tmux -L $sock send-keys -t b Enter
sleep 0.5
tmux -L $sock send-keys -t b F9
sleep 0.5
ticks_per_s=$(getconf CLK_TCK)
# utime and stime of /proc/PID/stat count every thread of the process.
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(cpu)
sleep "$seconds"
after=$(cpu)
threads=$(ls "/proc/$pid/task" | wc -l)
shown=$(tmux -L $sock capture-pane -p -t b | head -1)
used=$(awk -v a="$after" -v b="$before" -v t="$ticks_per_s" 'BEGIN { printf "%.3f", (a - b) / t }')
share=$(awk -v u="$used" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * u / s }')
echo "top line: $shown"
echo "CPU time of process $pid ($threads threads) over ${seconds} s with the display on and the tablet silent: ${used} s (${share} %)"
tmux -L $sock send-keys -t b M-x
