#!/usr/bin/env bash
# scripts/monkey-shrink against a stand-in for the game (a shell script that fails when its
# script holds the line "b"): it shortens a failing script to the one event that matters, and
# --seconds bounds the whole search even when a single replay would take far longer.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

# The stand-in: `game SECONDS --script FILE` waits SECONDS, then fails the closing check if FILE
# holds the line "b".
cat >"$scratch/game" <<'GAME'
#!/usr/bin/env bash
sleep "$1"
if grep -qx b "$3"; then echo '"invariants": 1 planted fault'; fi
GAME
chmod +x "$scratch/game"
printf 'a\nb\nc\nd\ne\nf\ng\nh\n' >"$scratch/run.script"

"$root/scripts/monkey-shrink" "$scratch/run.script" --seconds 60 -- "$scratch/game" 0 >/dev/null
check "the failing event alone is kept" "b invariants" "$(grep -v '^#' "$scratch/run.short.script" | xargs)"

start=$SECONDS
status=0
output="$("$root/scripts/monkey-shrink" "$scratch/run.script" --seconds 2 -- "$scratch/game" 30 2>&1)" ||
  status=$?
check "a replay longer than the limit is stopped" 1 "$((SECONDS - start < 15))"
check "and the search fails" 1 "$((status != 0))"
check "saying the limit" "monkey-shrink: the script did not end within 2 s" "$output"

[ "$failures" -eq 0 ] && echo "monkey-shrink: all checks passed"
exit "$((failures > 0))"
