#!/usr/bin/env bash
# Builds one fuzz target with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs it for the given number of seconds.
#   scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]
# TARGET is one of: project_file pictures metafile descriptor setup_script installer_payload swf scene_files
# (or "list"). The build lives in build-fuzz/ (LUMARQ_FUZZ_BUILD overrides it); the corpus
# grows in build-fuzz/corpus/TARGET, seeded from build-fuzz/seeds/TARGET, and a crashing
# input is kept as build-fuzz/artifacts/TARGET-crash-... The exit status is non-zero when
# the run finds a crash, a leak of time or memory, or a sanitizer report.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${LUMARQ_FUZZ_BUILD:-$root/build-fuzz}"
targets=(project_file pictures metafile descriptor setup_script installer_payload swf scene_files)

if [ "${1:-}" = list ]; then
  printf '%s\n' "${targets[@]}"
  exit 0
fi
if [ $# -lt 2 ] || ! [[ " ${targets[*]} " == *" $1 "* ]] || ! [[ "$2" =~ ^[0-9]+$ ]]; then
  echo "usage: $0 TARGET SECONDS [libFuzzer options...]; TARGET: ${targets[*]}" >&2
  exit 2
fi
target="$1"
seconds="$2"
shift 2

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DLUMARQ_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target "fuzz_$target" fuzz_seeds

export QT_QPA_PLATFORM=offscreen
# Allocations over 512 MB fail as they would on a small machine (the readers must cope),
# rather than ending the run.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:allocator_may_return_null=1:max_allocation_size_mb=512
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
seeds="$build/seeds"
rm -rf "$seeds"
"$build/fuzz/fuzz_seeds" "$seeds"
corpus="$build/corpus/$target"
artifacts="$build/artifacts"
mkdir -p "$corpus" "$artifacts"
exec "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=3072 \
  -malloc_limit_mb=3072 -max_len=65536 -print_final_stats=1 -artifact_prefix="$artifacts/$target-" \
  "$@" "$corpus" "$seeds/$target"
