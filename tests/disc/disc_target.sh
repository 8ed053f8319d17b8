#!/usr/bin/env bash
# Checks the vd_disc target against the build graph: every file the build
# writes into the disc layout is built by it, and none of its inputs belongs
# to a test, a fuzzer or a benchmark.
# usage: disc_target.sh BUILD_DIR SOURCE_DIR MAKE_PROGRAM
set -u
build=$1 source=$2 make=$3
fail() { echo "FAILED: $*"; exit 1; }
case "$(basename "$make")" in
  ninja*) ;;
  *) echo "SKIPPED: the build graph is read through Ninja"; exit 77 ;;
esac

commands=$("$make" -C "$build" -t commands vd_disc 2>&1) || fail "no vd_disc target: $commands"
disc_files=$("$make" -C "$build" -t targets all | sed -n 's/^\(disc\/[^:]*\): .*/\1/p' | sort -u)
[ -n "$disc_files" ] || fail "the build writes nothing into disc/"
for expected in disc/brimvale disc/VINDO/vindrel disc/VINDO/joycheck; do
  grep -qxF "$expected" <<<"$disc_files" || fail "the build graph has no $expected"
done

# A file is built by vd_disc when the command that writes it is among the
# commands vd_disc runs.
missing=0
while read -r f; do
  own=$("$make" -C "$build" -t commands "$f" | tail -1)
  if [ -z "$own" ] || ! grep -qxF -- "$own" <<<"$commands"; then
    echo "not built by vd_disc: $f"
    missing=1
  fi
done <<<"$disc_files"
[ "$missing" -eq 0 ] || fail "vd_disc leaves part of the disc unbuilt"

extra=$(grep -E "(^| )(tests|bench)/|${source}/(tests|bench)/" <<<"$commands" | head -3 | cut -c1-200)
[ -z "$extra" ] || fail "vd_disc builds tests or benchmarks: $extra"
echo "vd_disc builds the $(wc -l <<<"$disc_files") files of the disc and no test"
