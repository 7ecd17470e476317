#!/usr/bin/env bash
# Runs every test headless (offscreen, with a virtual X server for the tests
# that need real X11 windows), then runs the decoders, the project file and the
# transition renderer again under AddressSanitizer and UndefinedBehaviorSanitizer,
# and fuzzes every file reader for a short while.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
sanitized="$root/build-sanitize"
sanitized_programs=(test_transitions test_pictures test_metafile test_project)

# A D-Bus session of the run's own, ended with it: where dbus-x11 is installed, a program that
# finds no session bus would otherwise start one that outlives the tests.
run_ctest() {
  dbus-run-session -- xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
    ctest --test-dir "$1" --output-on-failure --timeout 300 -j"$(nproc)" "${@:2}"
}

run_ctest "$build"

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S "$root" -B "$sanitized" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUMARQ_SANITIZE=ON >/dev/null
cmake --build "$sanitized" -j"$(nproc)" --target "${sanitized_programs[@]}"
labels="$(IFS='|'; echo "^(${sanitized_programs[*]})\$")"
run_ctest "$sanitized" -L "$labels"

# A short fuzzing run of every file reader (libFuzzer, same sanitizers); scripts/fuzz.sh runs
# one for longer.
fuzz_seconds="${LUMARQ_FUZZ_SECONDS:-20}"
for target in $("$root/scripts/fuzz.sh" list); do
  log="$root/build-fuzz/fuzz-$target.log"
  mkdir -p "$root/build-fuzz"
  if ! "$root/scripts/fuzz.sh" "$target" "$fuzz_seconds" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzzing $target found a problem; the input is in build-fuzz/artifacts" >&2
    exit 1
  fi
  grep -E '^stat::number_of_executed_units' "$log" | sed "s/^/fuzz_$target /"
done
