#!/usr/bin/env bash
# Writes tests/test_milliseconds.txt, by which CTest shares processes among
# the tests, from the verbose output of a sanitizer run, e.g.
#
#   cd build-asan && taskset -c 6,7 ctest -j2 -V -LE whole_game > ../tests.log
#   ./scripts/test-milliseconds.sh tests.log
#
# Each passed test's own time as GoogleTest reports it.
set -euo pipefail
cd "$(dirname "$0")/.."
log=$1
out=tests/test_milliseconds.txt
{
  echo "# Milliseconds each test takes under the sanitizers, written by scripts/test-milliseconds.sh."
  awk '
    # "12: Test command: /.../bin/test_core ..." names the program of CTest test 12.
    / Test command: / {
      n = $1; sub(":", "", n)
      for (i = 1; i <= NF; ++i) if ($i ~ /\/test_[^\/]*$/) { p = $i; sub(/.*\/test_/, "", p); program[n] = p }
    }
    /\[       OK \] .* \([0-9]+ ms\)$/ {
      n = $1; sub(":", "", n)
      if (!(n in program)) next
      ms = $(NF - 1); sub(/\(/, "", ms)
      printf "%s.%s %d\n", program[n], $(NF - 2), ms
    }' "$log" | sort -u -k1,1
} > "$out"
echo "$(($(wc -l < "$out") - 1)) tests in $out"
