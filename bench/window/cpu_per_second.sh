#!/usr/bin/env bash
# CPU time per second of wall time of the game in a window under Xvfb with software GL, every
# thread of the process counted (the GL driver's threads included).
#   bench/window/cpu_per_second.sh BUILD_DIR [SCRIPT] [SECONDS]
# Without SCRIPT the game sits on its home scene; with one, the window runs that script (for
# example "goto makeup" then a long "wait") and the figure is taken while it waits.
set -euo pipefail
build="${1:?build directory}"
script="${2:-}"
seconds="${3:-10}"
warmup=4
temp="$(mktemp -d)"
xvfb=""
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$temp"
}
trap cleanup EXIT
exec 3>"$temp/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$temp/display" ] && break
  sleep 0.1
done
display=":$(head -n1 "$temp/display")"
args=(--temp-dir "$temp/tmp" --seed 7)
[ -n "$script" ] && args+=(--script "$script")
mkdir -p "$temp/tmp"
DISPLAY="$display" LIBGL_ALWAYS_SOFTWARE=1 "$build/game/makeover" "${args[@]}" >"$temp/log" 2>&1 &
game=$!
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
sleep "$warmup"
kill -0 "$game" 2>/dev/null || { echo "the game did not run"; cat "$temp/log"; exit 1; }
hz="$(getconf CLK_TCK)"
t0="$(ticks "$game")"; w0="$(date +%s.%N)"
sleep "$seconds"
t1="$(ticks "$game")"; w1="$(date +%s.%N)"
threads="$(ls "/proc/$game/task" | wc -l)"
awk -v t0="$t0" -v t1="$t1" -v w0="$w0" -v w1="$w1" -v hz="$hz" -v n="$threads" \
  'BEGIN { printf "cpu per wall second: %.1f %% of one core (%d threads)\n", 100 * (t1 - t0) / hz / (w1 - w0), n }'
