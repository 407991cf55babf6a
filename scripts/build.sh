#!/usr/bin/env bash
# Configures and builds one flavour: normal, asan, i386, bench or fuzz.
# Further arguments name the targets to build (default: all of the flavour).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
flavour=${1:-normal}
targets=()
case "$flavour" in
  # The normal lane compiles the benchmarks too (it does not run them), so
  # that none is left broken.
  normal) extra=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSVGFILTER_BENCH=ON) ;;
  asan)   extra=(-DCMAKE_BUILD_TYPE=Debug -DSVGFILTER_SANITIZE=ON) ;;
  i386)   extra=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_TOOLCHAIN_FILE="$root/cmake/i386.cmake") ;;
  bench)  extra=(-DCMAKE_BUILD_TYPE=Release -DSVGFILTER_BENCH=ON) ;;
  # The fuzz lane builds with clang and only its own targets.
  fuzz)   extra=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSVGFILTER_FUZZ=ON
                 -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
          targets=(--target fuzz_targets) ;;
  *) echo "unknown flavour: $flavour (normal, asan, i386, bench, fuzz)" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$root/build/$flavour" -G Ninja "${extra[@]}" >/dev/null
shift || true
for t in "$@"; do targets+=(--target "$t"); done
jobs=${JOBS:-$(nproc)}
if ! cmake --build "$root/build/$flavour" -j "$jobs" "${targets[@]}"; then
  # A compiler killed from outside (memory, a full disk) says nothing of its
  # own: tell what the machine had, then go on with half the jobs, so that a
  # step that fails again shows its own error without a broken build
  # running on one job for long.
  echo "build.sh: the $flavour build failed; memory and disk:" >&2
  free -m >&2 || true
  df -h "$root/build" /tmp >&2 || true
  cmake --build "$root/build/$flavour" -j "$(( (jobs + 1) / 2 ))" "${targets[@]}"
fi
