# What a journey needs from the test command, sourced by each journey script.
# A journey that cannot run here says why and exits 77, which ctest reports
# as skipped; under CI (CI=true) the test command was meant to start what is
# missing, so the journey fails instead.
skip_for_want_of() {
  if [[ "${CI:-}" == true ]]; then
    echo "FAIL: $1, which the test command should have started"
    exit 1
  fi
  echo "SKIP: $1"
  exit 77
}

need_x_server() {
  if [[ -z "${DISPLAY:-}" ]] || ! xdpyinfo >/dev/null 2>&1; then
    skip_for_want_of "no X server (DISPLAY is not set or not reachable)"
  fi
}

need_cups_queue() {
  local out=${CORVELUNE_CUPS_PDF_OUT:-}
  if [[ -z "$out" || ! -d "$out" ]] || ! lpstat -d 2>/dev/null | grep -q 'system default destination'; then
    skip_for_want_of "no CUPS queue (scripts/cups.sh start sets CORVELUNE_CUPS_PDF_OUT)"
  fi
}
