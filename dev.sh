#!/usr/bin/env bash
# The project's two entry points, each self-contained on a fresh Debian machine:
#   ./dev.sh test   install what is missing, build with ASan+UBSan (warnings are
#                   errors), run every test and a short smoke run of every
#                   benchmark
#   ./dev.sh run    install what is missing, build, play the headless client
#                   through the first match (flags are passed on: --world,
#                   --seed, --trace, --limit; see the README)
# and, for developers:
#   ./dev.sh tsan   the same tests under ThreadSanitizer (networking and threads)
#   ./dev.sh bench  build optimised and run the benchmarks for real
#   ./dev.sh fuzz [target|all] [seconds]
#                   build the fuzz targets with clang and libFuzzer (build/fuzz)
#                   and run one or all of them, one after another, for the given
#                   time each (60 s by default); findings go to build/fuzz/findings,
#                   crashes to build/fuzz/artifacts
#   ./dev.sh stress [N] [--load K]
#                   the sanitized tests N times (10), twice as many jobs as
#                   cores, stopping at the first failure; with --load K, K
#                   busy processes run beside them for the whole run, so a
#                   test that hangs on the machine's speed fails anywhere
#                   (not part of CI)
#   ./dev.sh coverage  a gcov build (build/coverage) that runs every test and
#                   every world, then lists the functions of core/, screens/
#                   and match/ that never ran, by folder, in
#                   build/coverage/untested.txt (not part of CI)
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config python3
  thrift-compiler libthrift-dev libboost-dev
  libcurl4-openssl-dev libminizip-dev zlib1g-dev libssl-dev
  liblua5.1-0-dev rapidjson-dev libb64-dev libpugixml-dev libpng-dev libjpeg-dev
  libcpp-httplib-dev libbrotli-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
)

ensure_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# Only the fuzz build needs clang and its sanitizer runtimes.
FUZZ_PACKAGES=(clang libclang-rt-dev)

# KV_JOBS caps the parallel jobs of builds and test runs on a shared machine.
jobs() { echo "${KV_JOBS:-$(nproc 2>/dev/null || echo 4)}"; }

configure() { # dir, cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
}

case "${1:-}" in
  test)
    ensure_packages
    configure build/sanitize -DCMAKE_BUILD_TYPE=Debug -DKV_SANITIZE=ON -DKV_WERROR=ON
    cmake --build build/sanitize -j "$(jobs)"
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ctest --test-dir build/sanitize --output-on-failure -j "$(jobs)" --timeout 600
    # Benchmarks only have to start and finish here; they are measured by hand.
    for b in build/sanitize/bench/*_bench; do
      [ -x "$b" ] || continue
      echo "smoke: $b"
      "$b" --benchmark_min_time=0.001 >/dev/null
    done
    ;;
  stress)
    ensure_packages
    shift
    rounds=10
    load=0
    while [ $# -gt 0 ]; do
      case "$1" in
        --load)
          [[ "${2:-}" =~ ^[0-9]+$ ]] || { echo "stress: --load needs a count" >&2; exit 2; }
          load=$2
          shift 2
          ;;
        *)
          [[ "$1" =~ ^[0-9]+$ ]] || { echo "stress: not a round count: $1" >&2; exit 2; }
          rounds=$1
          shift
          ;;
      esac
    done
    configure build/sanitize -DCMAKE_BUILD_TYPE=Debug -DKV_SANITIZE=ON -DKV_WERROR=ON
    cmake --build build/sanitize -j "$(jobs)"
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    log=build/sanitize/stress.log
    # The busy processes: each spins until the run ends, however it ends.
    busy=()
    stop_busy() {
      if [ ${#busy[@]} -gt 0 ]; then kill "${busy[@]}" 2>/dev/null || true; fi
      wait "${busy[@]}" 2>/dev/null || true
    }
    trap stop_busy EXIT
    for ((i = 0; i < load; i++)); do
      (trap 'exit 0' TERM; while :; do :; done) &
      busy+=($!)
    done
    [ "$load" -gt 0 ] && echo "stress: $load busy processes beside the tests"
    for ((round = 1; round <= rounds; round++)); do
      echo "stress: round $round of $rounds"
      if ! ctest --test-dir build/sanitize --output-on-failure -j "$((2 * $(jobs)))" \
          --timeout 600 --stop-on-failure >"$log" 2>&1; then
        grep -vE "^ *Start |  Passed " "$log"
        echo "stress: round $round failed:" >&2
        sed 's/^[0-9]*:/  /' build/sanitize/Testing/Temporary/LastTestsFailed.log >&2
        exit 1
      fi
      grep -E "tests passed|Total Test time" "$log"
    done
    ;;
  tsan)
    ensure_packages
    configure build/tsan -DCMAKE_BUILD_TYPE=Debug -DKV_TSAN=ON -DKV_BENCHMARKS=OFF
    cmake --build build/tsan -j "$(jobs)"
    export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
    ctest --test-dir build/tsan --output-on-failure -j "$(jobs)" --timeout 600 -R "${2:-.}"
    ;;
  bench)
    ensure_packages
    configure build/release -DCMAKE_BUILD_TYPE=Release
    cmake --build build/release -j "$(jobs)"
    for b in build/release/bench/*_bench; do
      [ -x "$b" ] && "$b"
    done
    ;;
  fuzz)
    PACKAGES+=("${FUZZ_PACKAGES[@]}")
    ensure_packages
    configure build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
      -DCMAKE_CXX_COMPILER=clang++ -DKV_FUZZ=ON -DKV_BENCHMARKS=OFF
    cmake --build build/fuzz -j "$(jobs)" --target fuzzers
    fuzz_dir=build/fuzz/tests/fuzz
    seconds=${3:-60}
    targets=()
    if [ "${2:-all}" = all ]; then
      for exe in "$fuzz_dir"/fuzz_*; do targets+=("${exe##*/fuzz_}"); done
    else
      [ -x "$fuzz_dir/fuzz_$2" ] || { echo "no fuzz target '$2'" >&2; exit 2; }
      targets=("$2")
    fi
    # A small quarantine keeps ASan's own memory well below the RSS limit.
    export ASAN_OPTIONS=quarantine_size_mb=32:detect_leaks=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    failed=()
    for t in "${targets[@]}"; do
      mkdir -p "build/fuzz/findings/$t" "build/fuzz/artifacts/$t"
      dict=()
      [ -f "$fuzz_dir/corpus/$t.dict" ] && dict=(-dict="$fuzz_dir/corpus/$t.dict")
      # libFuzzer stops at a corpus folder that does not exist: not every
      # target has reproducers yet.
      kept=()
      [ -d "tests/fuzz/reproducers/$t" ] && kept=("tests/fuzz/reproducers/$t")
      echo "fuzz: $t for ${seconds} s"
      if ! "$fuzz_dir/fuzz_$t" -max_total_time="$seconds" -rss_limit_mb=512 \
          -malloc_limit_mb=256 -timeout=20 -print_final_stats=1 \
          -artifact_prefix="build/fuzz/artifacts/$t/" "${dict[@]}" \
          "build/fuzz/findings/$t" "$fuzz_dir/corpus/$t" "${kept[@]}" \
          >"build/fuzz/$t.log" 2>&1; then
        failed+=("$t")
      fi
      grep -E "^stat::(number_of_executed_units|new_units_added|peak_rss_mb)" \
        "build/fuzz/$t.log" | sed "s/^/  /" || true
    done
    if [ ${#failed[@]} -gt 0 ]; then
      echo "fuzz: findings in ${failed[*]} (logs in build/fuzz/<target>.log, inputs in" \
           "build/fuzz/artifacts/<target>/)" >&2
      exit 1
    fi
    ;;
  coverage)
    ensure_packages
    configure build/coverage -DCMAKE_BUILD_TYPE=Debug -DKV_BENCHMARKS=OFF \
      -DCMAKE_CXX_FLAGS="--coverage" -DCMAKE_C_FLAGS="--coverage" \
      -DCMAKE_EXE_LINKER_FLAGS="--coverage" -DCMAKE_SHARED_LINKER_FLAGS="--coverage"
    cmake --build build/coverage -j "$(jobs)"
    find build/coverage -name '*.gcda' -delete
    # Failures are listed but do not stop the report.
    ctest --test-dir build/coverage -j "$(jobs)" --timeout 600 || true
    for world in tools/world/*.json; do
      ./build/coverage/app/kickvale-client --resources "$PWD" --world "$world" --seed 1 \
        >/dev/null || echo "coverage: $world did not reach its goal" >&2
    done
    python3 tools/coverage/untested.py --build build/coverage --source . \
      --out build/coverage/untested.txt
    echo "coverage: the list is in build/coverage/untested.txt"
    ;;
  run)
    ensure_packages
    # The build's own progress follows; an up-to-date build passes in seconds.
    echo "building the client (first run: a few minutes)"
    configure build/release -DCMAKE_BUILD_TYPE=Release
    cmake --build build/release -j "$(jobs)" --target kickvale-client
    shift
    ./build/release/app/kickvale-client --resources "$PWD" "$@"
    ;;
  *)
    echo "usage: $0 test|run|tsan|bench|coverage|stress [N] [--load K]|fuzz [target|all] [seconds]" >&2
    exit 2
    ;;
esac
