#!/usr/bin/env bash
# Peak memory of the program with 19 sparse sprite files beside it: each a
# bitmap whose header says 8000 x 8000 (64 MB of rows) and whose file
# reports that size, but which stores only 80 KB; the rest is a hole.  The
# peak resident memory (GNU time's maximum RSS) of a headless screenshot run
# in a folder of such files is printed beside the same run in an empty
# folder, which is what the built-in sprites cost.
#
#   bench/sparse_sprites.sh [BINARY]
#
# BINARY defaults to build/release/app/gourdlight, else build/debug's.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$here/build/release/app/gourdlight}
[ -x "$binary" ] || binary=$here/build/debug/app/gourdlight
binary=$(realpath -m "$binary")
[ -x "$binary" ] || { echo "no program: build it first" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs GNU time (/usr/bin/time)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/sparse" "$work/empty" "$work/home"

# A 32-bit little-endian number as printf escapes.
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }
rows=$((8000 * 8000))
pixels=$((14 + 40 + 1024))
{
  printf 'BM'; printf "$(le32 $((pixels + rows)))"; printf '\x00\x00\x00\x00'; printf "$(le32 $pixels)"
  printf "$(le32 40)$(le32 8000)$(le32 8000)"; printf '\x01\x00\x08\x00'
  printf "$(le32 0)$(le32 0)$(le32 0)$(le32 0)$(le32 256)$(le32 0)"
  for ((i = 0; i < 256; i++)); do printf "$(le32 $((i * 65793)))"; done
  head -c $((80 * 1024 - pixels)) /dev/urandom
} > "$work/sparse/j0"
truncate -s $((pixels + rows)) "$work/sparse/j0"
for name in j1 j2 j3 j4 j5 j6 j7 j8 j9 j10 p0 p1 p2 p3 p4 p5 p6 witch; do
  cp --sparse=always "$work/sparse/j0" "$work/sparse/$name"
done
echo "19 files, each reporting $(stat -c %s "$work/sparse/j0") bytes; on disk together: $(du -sh "$work/sparse" | cut -f1)"

# The program's own exit code is checked, so that a run that failed cannot
# pass for a small one.
peak() {
  (cd "$1" && GOURDLIGHT_HOME=$work/home /usr/bin/time -o "$work/time" -f %M "$binary" --screenshot "$work/shot.png" \
    --after 1 >/dev/null) || { echo "the run in $1 failed" >&2; exit 1; }
  cat "$work/time"
}
echo "peak resident memory, sparse files: $(peak "$work/sparse") KB"
echo "peak resident memory, no files:     $(peak "$work/empty") KB"
