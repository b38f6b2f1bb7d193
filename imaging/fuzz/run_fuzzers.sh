#!/bin/bash
# Runs every fuzzer for SECONDS (default 600), JOBS (default 4) at a time, each
# with a seed corpus written by make_fuzz_seeds and the Debian tools (cwebp,
# cjxl, heif-enc, convert). Then runs each final corpus once more and reports
# any input slower than 2 s. Usage: run_fuzzers.sh BUILD_DIR WORK_DIR [SECONDS] [JOBS] [TARGET:SEEDS ...]
set -eu
build=$1/imaging/fuzz
work=$2
seconds=${3:-600}
jobs=${4:-4}
shift $(( $# < 4 ? $# : 4 ))
here=$(cd "$(dirname "$0")" && pwd)
export LSAN_OPTIONS=suppressions=$here/lsan.supp
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$work/xdg}
mkdir -p -m700 "$XDG_RUNTIME_DIR"
seeds=$work/seeds
"$build/make_fuzz_seeds" "$seeds"

# Seeds of the formats that the Debian tools write.
mkdir -p "$seeds/webp" "$seeds/jxl" "$seeds/icon"
for png in "$seeds"/png/*.png; do
  name=$(basename "$png" .png)
  cwebp -quiet -q 70 "$png" -o "$seeds/webp/$name.webp"
  cwebp -quiet -lossless -metadata icc "$png" -o "$seeds/webp/$name-lossless.webp"
  cjxl "$png" "$seeds/jxl/$name.jxl" -d 2 >/dev/null 2>&1
  cjxl "$png" "$seeds/jxl/$name-lossless.jxl" -d 0 >/dev/null 2>&1
  heif-enc -q 60 "$png" -o "$seeds/heif/$name.heic" >/dev/null
  heif-enc -A -q 60 "$png" -o "$seeds/heif/$name.avif" >/dev/null
done
img2webp -loop 0 "$seeds/png/small.png" -d 50 "$seeds/png/small.png" -o "$seeds/webp/animated.webp" >/dev/null 2>&1 || true
convert "$seeds/png/small.png" "$seeds/png/photo.png" "$seeds/icon/multi.ico"
convert \( "$seeds/png/small.png" -type Palette \) "$seeds/png/alpha.png" "$seeds/icon/depths.ico"
convert "$seeds/png/photo.png" -colorspace CMYK -quality 80 "$seeds/jpeg/cmyk.jpg"

runs=("$@")
if [[ ${#runs[@]} -eq 0 ]]; then
  runs=(animator:pic wavefront:rla metafile:wmf metafile:emf jpeg:jpeg heif:heif webp:webp jxl:jxl
        colour:colour truevision:truevision icon:icon qt_readers:qt)
fi
for run in "${runs[@]}"; do
  while [[ $(jobs -rp | wc -l) -ge $jobs ]]; do wait -n || true; done
  target=${run%%:*}; seed=${run##*:}
  mkdir -p "$work/corpus-$seed" "$work/artifacts-$seed"
  "$build/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=3072 -malloc_limit_mb=2200 -timeout=10 \
    -artifact_prefix="$work/artifacts-$seed/" "$work/corpus-$seed" "$seeds/$seed" \
    > "$work/log-$seed.txt" 2>&1 &
done
wait

# Every input of every final corpus once more, each within 2 s.
for run in "${runs[@]}"; do
  target=${run%%:*}; seed=${run##*:}
  if "$build/fuzz_$target" -runs=0 -timeout=2 -rss_limit_mb=3072 -artifact_prefix="$work/artifacts-$seed/slow-" \
       "$work/corpus-$seed" > "$work/recheck-$seed.txt" 2>&1; then check=ok; else check=FAILED; fi
  stats=$(grep -E '^Done [0-9]+ runs in [0-9]+ second' "$work/log-$seed.txt" | tail -1 || true)
  artifacts=$(find "$work/artifacts-$seed" -type f | wc -l)
  echo "$target ($seed): ${stats:-no summary}; artifacts: $artifacts; corpus $(ls "$work/corpus-$seed" | wc -l) inputs, recheck within 2 s: $check"
done
