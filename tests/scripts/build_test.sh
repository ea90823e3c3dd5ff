#!/usr/bin/env bash
# scripts/jobs and scripts/build: the job count follows the memory as well as the cores, and a
# failed build ends on one line that says why. The build is a fresh configuration of the project
# whose compiler is replaced (CMAKE_CXX_COMPILER_LAUNCHER) by one killed as the out-of-memory
# killer would kill it, or by one that reports an error.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

meminfo() {  # meminfo AVAILABLE_MB
  printf 'MemTotal:       99999999 kB\nMemAvailable:   %s kB\n' "$(($1 * 1024))" >"$scratch/meminfo"
}
cores="$(nproc)"
unset MAKEOVER_JOBS
meminfo 1000000
check "plenty of memory: one job per core" "$cores" "$(MAKEOVER_MEMINFO="$scratch/meminfo" "$root/scripts/jobs" 800)"
meminfo 1700
check "1.7 GB at 800 MB a job" "$((cores < 2 ? cores : 2))" "$(MAKEOVER_MEMINFO="$scratch/meminfo" "$root/scripts/jobs" 800)"
meminfo 300
check "too little memory for one job: still one" 1 "$(MAKEOVER_MEMINFO="$scratch/meminfo" "$root/scripts/jobs" 800)"
check "MAKEOVER_JOBS decides" 3 "$(MAKEOVER_JOBS=3 "$root/scripts/jobs" 800)"

cat >"$scratch/killed-compiler" <<'SH'
#!/bin/sh
kill -9 $$
SH
cat >"$scratch/failing-compiler" <<'SH'
#!/bin/sh
echo "broken.cpp:3:7: error: 'nothing' was not declared in this scope" >&2
exit 1
SH
chmod +x "$scratch/killed-compiler" "$scratch/failing-compiler"
for compiler in killed failing; do
  set +e
  MAKEOVER_JOBS=2 MAKEOVER_CMAKE_ARGS="-DCMAKE_CXX_COMPILER_LAUNCHER=$scratch/$compiler-compiler -DMAKEOVER_BUILD_TESTS=OFF -DMAKEOVER_BUILD_BENCH=OFF" \
    "$root/scripts/build" "$scratch/build" Release >"$scratch/out" 2>&1
  status=$?
  set -e
  check "$compiler compiler: the build fails" 1 "$status"
  last="$(tail -n 1 "$scratch/out")"
  case "$compiler" in
    killed) expected="build: a compiler was killed, most likely for want of memory with 2 parallel jobs; run it again with fewer at once, for example MAKEOVER_JOBS=1" ;;
    failing) expected="build: failed, first error: broken.cpp:3:7: error: 'nothing' was not declared in this scope" ;;
  esac
  check "$compiler compiler: the last line" "$expected" "$last"
done
exit "$((failures > 0))"
