#!/usr/bin/env bash
# The README's apt-get line for building by hand names exactly the packages
# `scripts/setup run` installs before scripts/run builds, so that a package
# the build comes to need cannot be added to one and forgotten in the other.
#
#   tests/install/build_prerequisites_test.sh SOURCE_DIR
set -euo pipefail
source=$1

line=$(grep -E '^    sudo apt-get install ' "$source/README.md" || true)
[[ $(printf '%s\n' "$line" | grep -c .) -eq 1 ]] || { echo "FAIL: not one apt-get install line in the README"; exit 1; }
readme=$(printf '%s\n' $line | grep -v -e '^sudo$' -e '^apt-get$' -e '^install$' -e '^-' | sort)
setup=$("$source/scripts/setup" list run | sort)
if [[ "$readme" != "$setup" ]]; then
  echo "FAIL: the README's line and scripts/setup run differ:"
  diff <(printf '%s\n' "$readme") <(printf '%s\n' "$setup") | sed 's/^/  /'
  exit 1
fi
echo "PASS: $(printf '%s\n' "$setup" | wc -l) packages, the same in both"
