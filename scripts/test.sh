#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test, twice: in the
# ordinary build, and in a second build made with AddressSanitizer and
# UndefinedBehaviorSanitizer ($CORVELUNE_BUILD_DIR-sanitize), where any report
# of a sanitizer fails the run. Tests that need a real X server get an Xvfb
# started here, the Wayland journey a weston at screen scale 2, the printing
# test a CUPS scheduler with a PDF queue (root only). All are stopped at the
# end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVELUNE_BUILD_DIR:-$root/build}
sanitize_build=${CORVELUNE_SANITIZE_BUILD_DIR:-$build-sanitize}

"$root/scripts/deps.sh" test
"$root/scripts/build.sh"
CORVELUNE_BUILD_DIR=$sanitize_build CORVELUNE_SANITIZE=1 "$root/scripts/build.sh"

runtime=$(mktemp -d /tmp/corvelune-test.XXXXXX)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime

cleanup() {
  for started in ${WESTON_PID:-} ${WESTON_XVFB_PID:-} ${HIDPI_XVFB_PID:-} ${XVFB_PID:-}; do
    kill "$started" 2>/dev/null || true; wait "$started" 2>/dev/null || true
  done
  if [[ -n "${CUPS_STARTED:-}" ]]; then "$root/scripts/cups.sh" stop || true; fi
  rm -rf "$runtime"
}
trap cleanup EXIT

# A display of our own, whatever the caller has.
display=99
while [[ -e /tmp/.X${display}-lock || -e /tmp/.X11-unix/X${display} ]]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -dpi 96 -nolisten tcp >"$runtime/xvfb.log" 2>&1 &
XVFB_PID=$!
export DISPLAY=":$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# A large screen for the journey at screen scale 2 under X11.
hidpi_display=$((display + 1))
while [[ -e /tmp/.X${hidpi_display}-lock || -e /tmp/.X11-unix/X${hidpi_display} ]]; do hidpi_display=$((hidpi_display + 1)); done
Xvfb ":$hidpi_display" -screen 0 2600x2100x24 -nolisten tcp >"$runtime/xvfb-hidpi.log" 2>&1 &
HIDPI_XVFB_PID=$!
for _ in $(seq 50); do DISPLAY=":$hidpi_display" xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
export CORVELUNE_HIDPI_DISPLAY=":$hidpi_display"

# A Wayland compositor at screen scale 2 for the journeys on Qt's Wayland
# platform: weston on its X11 back end, in an Xvfb of its own (its headless
# back end has no seat, so no keyboard, pointer or clipboard). The journeys
# reach it by the socket's path; --debug lets weston-screenshooter take its
# screenshots.
wayland_display=$((hidpi_display + 1))
while [[ -e /tmp/.X${wayland_display}-lock || -e /tmp/.X11-unix/X${wayland_display} ]]; do
  wayland_display=$((wayland_display + 1))
done
Xvfb ":$wayland_display" -screen 0 2600x2100x24 -nolisten tcp >"$runtime/weston-xvfb.log" 2>&1 &
WESTON_XVFB_PID=$!
for _ in $(seq 50); do DISPLAY=":$wayland_display" xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
mkdir -m700 "$runtime/weston"
DISPLAY=":$wayland_display" XDG_RUNTIME_DIR=$runtime/weston weston --backend=x11-backend.so --socket=wayland-0 \
  --width=1280 --height=1024 --scale=2 --use-pixman --idle-time=0 --debug >"$runtime/weston.log" 2>&1 &
WESTON_PID=$!
for _ in $(seq 100); do [[ -S "$runtime/weston/wayland-0" ]] && break; sleep 0.1; done
if [[ -S "$runtime/weston/wayland-0" ]]; then
  export CORVELUNE_WAYLAND_SOCKET=$runtime/weston/wayland-0 CORVELUNE_WAYLAND_INPUT_DISPLAY=":$wayland_display"
elif [[ "${CI:-}" == true ]]; then
  echo "weston did not come up:"; cat "$runtime/weston.log"; exit 1
else
  echo "weston did not come up: the Wayland journey will say it was skipped."
fi

if [[ $(id -u) -eq 0 && -x "$root/scripts/cups.sh" ]]; then
  if out=$("$root/scripts/cups.sh" start); then
    CUPS_STARTED=1
    eval "$(grep '^CUPS_PDF_OUT=' <<<"$out" || true)"
    export CORVELUNE_CUPS_PDF_OUT=${CUPS_PDF_OUT:-}
  else
    echo "CUPS could not be started: the printing test will say it was skipped."
  fi
fi

status=0
(cd "$build" && ctest --output-on-failure -j "$(nproc)" --timeout 900) || status=1

# AddressSanitizer writes its reports (leaks included) into files, so that a
# report from any process (a program a test starts, a helper) is seen even
# when its exit status is not; UndefinedBehaviorSanitizer, which cannot do so
# beside it, is found in the tests' output. The valgrind runs are left out:
# valgrind cannot run a program built with AddressSanitizer.
reports=$runtime/sanitizer-reports
mkdir -p "$reports"
export ASAN_OPTIONS="log_path=$reports/asan:detect_leaks=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
(cd "$sanitize_build" && ctest --output-on-failure -j "$(nproc)" --timeout 900 -E valgrind) || status=1
if compgen -G "$reports/*" >/dev/null; then
  echo "Sanitizer reports:"
  for report in "$reports"/*; do echo "== $report"; cat "$report"; done
  status=1
fi
if grep -E ':[0-9]+:[0-9]+: runtime error: ' "$sanitize_build/Testing/Temporary/LastTest.log"; then
  echo "UndefinedBehaviorSanitizer reports above (from $sanitize_build/Testing/Temporary/LastTest.log)."
  status=1
fi
exit $status
