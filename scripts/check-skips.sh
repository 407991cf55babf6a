#!/usr/bin/env bash
# Fails a test lane in which a test skipped for a reason the lane does not
# expect (a missing rsvg-convert, font or locale), naming the reason and the
# tests. Reads the log of the lane's last ctest run; the reasons each lane
# expects are the lines of tests/skips/FLAVOUR.txt.
#   check-skips.sh FLAVOUR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
flavour=${1:?flavour}
log=$root/build/$flavour/Testing/Temporary/LastTest.log
expected=$root/tests/skips/$flavour.txt
[ -f "$log" ] || { echo "check-skips: no test log for $flavour ($log)" >&2; exit 2; }
[ -f "$expected" ] || { echo "check-skips: no list of expected skips ($expected)" >&2; exit 2; }
# "REASON<TAB>TEST" for each skipped test: GoogleTest writes "FILE:LINE:
# Skipped" and the reason on the next line (empty when none was given).
awk '
  /^[0-9]+\/[0-9]+ Test: / { sub(/^[0-9]+\/[0-9]+ Test: /, ""); name = $0; next }
  /: Skipped$/ { getline reason; if (reason ~ /^\[  SKIPPED \]/) reason = ""; print reason "\t" name }
' "$log" |
  awk -F'\t' -v flavour="$flavour" '
    NR == FNR { if ($0 != "" && $0 !~ /^#/) allowed[$0] = 1; next }
    !($1 in allowed) { count[$1]++; if (!($1 in first)) first[$1] = $2 }
    END {
      status = 0
      for (r in count) {
        printf "%s lane: %d test(s) skipped for a reason it does not expect: \"%s\" (first: %s)\n",
               flavour, count[r], (r == "" ? "(no reason given)" : r), first[r] > "/dev/stderr"
        status = 1
      }
      exit status
    }' "$expected" -
