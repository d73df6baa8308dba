#!/usr/bin/env bash
# `cmake --install` into a fresh prefix puts every file in place: the
# program, XScreenSaver's link to it and its settings description, the
# compressed man page, the copyright and changelog, a valid desktop entry
# and the icon at each size, made from icon 100 without blur.
#
#   tests/install/install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

build=$1
source=$2
prefix=$(mktemp -d)
scratch=$(mktemp -d)
trap 'rm -rf "$prefix" "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { local what=$1; shift; "$@" >/dev/null 2>&1 || fail "$what"; }

cmake --install "$build" --prefix "$prefix" >/dev/null

check "bin/gourdlight is a program" test -x "$prefix/bin/gourdlight" -a ! -L "$prefix/bin/gourdlight"
[[ "$("$prefix/bin/gourdlight" --version)" == "gourdlight 1.0" ]] || fail "bin/gourdlight --version"

hack=$prefix/libexec/xscreensaver/gourdlight
check "libexec/xscreensaver/gourdlight is a link" test -L "$hack"
[[ "$(readlink -f "$hack")" == "$(readlink -f "$prefix/bin/gourdlight")" ]] || fail "the link leads to bin/gourdlight"
[[ "$(readlink "$hack")" != /* ]] || fail "the link is relative"
[[ "$("$hack" --version)" == "gourdlight 1.0" ]] || fail "the link runs the program"

check "the settings description is the one in data/" \
  cmp "$source/data/gourdlight.xml" "$prefix/share/xscreensaver/config/gourdlight.xml"
if command -v xmllint >/dev/null; then
  check "the settings description is well-formed XML" xmllint --noout "$prefix/share/xscreensaver/config/gourdlight.xml"
fi

man_page=$prefix/share/man/man6/gourdlight.6.gz
check "share/man/man6/gourdlight.6.gz is there" test -s "$man_page"
check "the man page is compressed without a name or time in it" \
  test "$(od -An -tx1 -j3 -N5 "$man_page" | tr -d ' ')" = 0000000000
warnings=$(zcat "$man_page" | groff -man -ww -z 2>&1 || true)
[[ -z "$warnings" ]] || fail "the man page has warnings: $warnings"
[[ "$(MANPATH="$prefix/share/man" man -w 6 gourdlight 2>/dev/null)" == "$man_page" ]] || fail "man -w 6 gourdlight"

docs=$prefix/share/doc/gourdlight
check "the copyright file is in the machine-readable format" \
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$docs/copyright"
[[ "$(zcat "$docs/changelog.gz" 2>/dev/null | head -1)" == "gourdlight (1.0) unstable; urgency=medium" ]] ||
  fail "the changelog opens with this version's entry"

entry=$prefix/share/applications/gourdlight.desktop
check "the desktop entry is there" test -s "$entry"
validation=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $validation"
[[ -z "$validation" ]] || fail "desktop-file-validate says: $validation"
grep -qx 'Exec=gourdlight /c' "$entry" || fail "the entry opens the settings dialog"
grep -qx 'Exec=gourdlight /s' "$entry" || fail "the entry's second action starts the saver"

icons=$prefix/share/icons/hicolor
reference=$icons/32x32/apps/gourdlight.png
reference_colours=$(identify -format '%k' "$reference" 2>/dev/null || echo 0)
for size in 16 22 24 32 48 64 128 256; do
  icon=$icons/${size}x${size}/apps/gourdlight.png
  if [[ ! -s "$icon" ]]; then
    fail "no ${size}x${size} icon"
    continue
  fi
  [[ "$(identify -format '%m %wx%h %A' "$icon")" == "PNG ${size}x${size} "[Tt]rue* || \
     "$(identify -format '%m %wx%h %A' "$icon")" == "PNG ${size}x${size} Blend" ]] ||
    fail "the ${size}x${size} icon is a PNG of that size with transparency: $(identify -format '%m %wx%h %A' "$icon")"
  # Scaled without blur: no colour that icon 100 does not have...
  colours=$(identify -format '%k' "$icon")
  (( colours <= reference_colours )) || fail "the ${size}x${size} icon has $colours colours, icon 100 $reference_colours"
  # ...and the larger sizes are icon 100's pixels, each made a block.
  if (( size % 32 == 0 )); then
    convert "$icon" -sample 32x32 "$scratch/sampled.png"
    changed=$(compare -metric AE "$scratch/sampled.png" "$reference" null: 2>&1 || true)
    [[ "$changed" == 0 ]] || fail "the ${size}x${size} icon sampled back differs from 32x32 in $changed pixels"
  fi
done

if (( failures > 0 )); then
  echo "$failures checks failed; installed:"
  (cd "$prefix" && find . | sort)
  exit 1
fi
echo "PASS: every installed file is in place"
(cd "$prefix" && find . -type f -o -type l | sort)
