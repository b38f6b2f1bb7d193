# Sourced by the shell tests: a scratch folder removed at exit ($work), and
# fail, which says what went wrong and ends the test with a failure.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL ($(basename "$0" .sh)): $*" >&2
  exit 1
}
