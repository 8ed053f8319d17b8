#!/usr/bin/env bash
# Runs fuzz targets of the fuzz preset for a while each, several at once.
#   cmake --preset fuzz && cmake --build --preset fuzz
#   bash tests/fuzz/run.sh SECONDS TARGET...      (all targets when none named)
# Each run starts from the target's corpus and the shipped files of its kind
# (a working copy in build/fuzz/work/TARGET), at low priority with one worker,
# and keeps its log in build/fuzz/logs. A finding is written to
# build/fuzz/findings/: add it to tests/fuzz/corpus/TARGET once it is mended.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${VD_FUZZ_BUILD:-$here/build/fuzz}
seconds=${1:?seconds}
shift
seeds=$build/fuzz_seeds.txt
[ -f "$seeds" ] || { echo "no $seeds: configure and build the fuzz preset first" >&2; exit 2; }
targets=("$@")
[ ${#targets[@]} -gt 0 ] || mapfile -t targets < <(cut -d' ' -f1 "$seeds")
# The shipped files come from whichever build laid out the game's folder.
disc=$build/disc/VINDO
[ -n "$(ls "$disc" 2>/dev/null)" ] || disc=$here/build/default/disc/VINDO

# Targets that write files do it on a memory file system when there is one.
tmp=${TMPDIR:-/tmp}
[ -d /dev/shm ] && [ -w /dev/shm ] && tmp=/dev/shm
mkdir -p "$build/logs" "$build/findings"
pids=()
for t in "${targets[@]}"; do
  work=$build/work/$t
  mkdir -p "$work"
  for seed in $(grep "^$t " "$seeds" | cut -d' ' -f2-); do
    folder=${seed%:*}
    ext=""
    [ "$folder" != "$seed" ] && ext=${seed##*:}
    folder=${folder/$build\/disc\/VINDO/$disc}
    [ -d "$folder" ] || continue
    find "$folder" -maxdepth 1 -type f -name "*$ext" -exec cp -n {} "$work/" \;
  done
  # Qt's font cache keeps what it allocates until the process ends.
  leaks=1
  case $t in fuzz_help_file | fuzz_level_file | fuzz_high_scores) leaks=0 ;; esac
  ASAN_OPTIONS=detect_leaks=$leaks TMPDIR=$tmp nice -n 10 "$build/tests/fuzz/$t" "$work" -max_total_time="$seconds" -timeout=30 \
    -rss_limit_mb=2560 -max_len=65536 -detect_leaks=$leaks -print_final_stats=1 \
    -artifact_prefix="$build/findings/$t-" >"$build/logs/$t.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "${targets[$i]}: no finding ($(grep -o 'stat::number_of_executed_units: [0-9]*' "$build/logs/${targets[$i]}.log" | cut -d' ' -f2) runs)"
  else
    echo "${targets[$i]}: FINDING, see $build/logs/${targets[$i]}.log"
    status=1
  fi
done
exit $status
