#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway PostgreSQL server on
# 127.0.0.1 and runs every test against SQLite and PostgreSQL; then builds the
# test programs again with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/) and runs them once more on both engines.
set -euo pipefail
cd "$(dirname "$0")/.."
started_at=$SECONDS
phase() { echo "== $1 ($(( SECONDS - started_at )) s)"; }
phase "install"
bash scripts/deps.sh test
phase "format"
# Code that differs from .clang-format fails the run; `clang-format -i` mends it.
find src tests bench \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run --Werror
phase "build"
# Paths in the compiler's command lines are made relative to the clone, so a
# clone in another folder reuses what an earlier build of the same sources
# left in the cache.
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELKORA_WERROR=ON "${launcher[@]}" >/dev/null
cmake --build build

pgbin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
pgdir=$(mktemp -d /tmp/velkora-pg.XXXXXX)
as_pg() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
[ "$(id -u)" -eq 0 ] && chown postgres "$pgdir"
stop_pg() {
  as_pg "$pgbin/pg_ctl" -D "$pgdir/data" -m fast stop >/dev/null 2>&1 || true
  rm -rf "$pgdir"
}
trap stop_pg EXIT
as_pg "$pgbin/initdb" -D "$pgdir/data" -U postgres --auth=trust -E UTF8 --locale=C.UTF-8 --no-sync >/dev/null
started=
for attempt in 1 2 3 4 5 6 7 8; do
  port=$(( 20000 + RANDOM % 20000 ))
  if as_pg "$pgbin/pg_ctl" -D "$pgdir/data" -w -l "$pgdir/log" \
       -o "-p $port -k $pgdir -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200" start >/dev/null; then
    started=1; break
  fi
done
[ -n "$started" ] || { echo "PostgreSQL did not start" >&2; cat "$pgdir/log" >&2; exit 1; }
export VELKORA_TEST_PG_HOST=127.0.0.1 VELKORA_TEST_PG_PORT=$port VELKORA_TEST_PG_USER=postgres
export XDG_RUNTIME_DIR=$(mktemp -d /tmp/velkora-xdg.XXXXXX)
chmod 700 "$XDG_RUNTIME_DIR"
phase "tests"
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600

# Sanitizer run. Test discovery runs the programs at build time, so the
# options hold for the build too. Suppressions cover only libraries outside
# our code (see the files for why).
san=$PWD/tests/sanitizer
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$san/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
phase "sanitizer build"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELKORA_WERROR=ON \
  -DVELKORA_SANITIZE=ON "${launcher[@]}" >/dev/null
# Only the test programs (and the command-line tool they run): no benchmarks, no GUI program.
mapfile -t san_targets < <(ninja -C build-asan -t targets all | sed -n 's/^\(test_[a-z]*\): phony$/\1/p')
cmake --build build-asan --target "${san_targets[@]}"
phase "sanitizer tests"
ctest --test-dir build-asan --output-on-failure -j "$(nproc)" --timeout 900
phase "done"
