#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test, twice: in the
# ordinary build, and in a second build made with AddressSanitizer and
# UndefinedBehaviorSanitizer ($CORVELUNE_BUILD_DIR-sanitize), where any report
# of a sanitizer fails the run. corvelune-cli is also built with
# ThreadSanitizer (scripts/tsan.sh) for the parallel batch test. Tests that
# need a real X server get an Xvfb started here (and a large one for screen
# scale 2, and a weston for the Wayland journeys); the printing tests get a CUPS
# scheduler of their own with a PDF queue (root only); all are stopped at the
# end. Each service, and the D-Bus session and accessibility buses that the
# accessibility journey starts, is checked to have come up; those that did not
# are named, and under CI (CI=true) the run fails at once, as do tests that
# skip for want of them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVELUNE_BUILD_DIR:-$root/build}
sanitize_build=${CORVELUNE_SANITIZE_BUILD_DIR:-$build-sanitize}

"$root/scripts/deps.sh" test

runtime=$(mktemp -d /tmp/corvelune-test.XXXXXX)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime

cleanup() {
  for started in ${WESTON_PID:-} ${WESTON_XVFB_PID:-} ${HIDPI_XVFB_PID:-} ${XVFB_PID:-}; do
    kill "$started" 2>/dev/null || true; wait "$started" 2>/dev/null || true
  done
  if [[ -n "${CORVELUNE_CUPS_DIR:-}" ]]; then "$root/scripts/cups.sh" stop "$CORVELUNE_CUPS_DIR" || true; fi
  rm -rf "$runtime"
}
trap cleanup EXIT
missing=()

# A display of our own, whatever the caller has: the first free number from
# $CORVELUNE_DISPLAY (99).
display=${CORVELUNE_DISPLAY:-99}
while [[ -e /tmp/.X${display}-lock || -e /tmp/.X11-unix/X${display} ]]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -dpi 96 -nolisten tcp >"$runtime/xvfb.log" 2>&1 &
XVFB_PID=$!
export DISPLAY=":$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
if ! xdpyinfo >/dev/null 2>&1; then
  missing+=("the X server (Xvfb :$display did not start: $(tr '\n' ' ' <"$runtime/xvfb.log"))")
fi

# A large screen for the journey at screen scale 2 under X11.
hidpi_display=$((display + 1))
while [[ -e /tmp/.X${hidpi_display}-lock || -e /tmp/.X11-unix/X${hidpi_display} ]]; do hidpi_display=$((hidpi_display + 1)); done
Xvfb ":$hidpi_display" -screen 0 2600x2100x24 -nolisten tcp >"$runtime/xvfb-hidpi.log" 2>&1 &
HIDPI_XVFB_PID=$!
for _ in $(seq 50); do DISPLAY=":$hidpi_display" xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
if DISPLAY=":$hidpi_display" xdpyinfo >/dev/null 2>&1; then
  export CORVELUNE_HIDPI_DISPLAY=":$hidpi_display"
else
  missing+=("the large X server (Xvfb :$hidpi_display did not start: $(tr '\n' ' ' <"$runtime/xvfb-hidpi.log"))")
fi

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
else
  missing+=("the Wayland compositor (weston did not start: $(tail -3 "$runtime/weston.log" | tr '\n' ' '))")
fi

if [[ $(id -u) -eq 0 ]]; then
  if out=$("$root/scripts/cups.sh" start 2>"$runtime/cups.log"); then
    eval "$(grep -E '^(CUPS_SERVER|CUPS_PDF_OUT|CORVELUNE_CUPS_DIR)=' <<<"$out")"
    export CUPS_SERVER CORVELUNE_CUPS_DIR CORVELUNE_CUPS_PDF_OUT=$CUPS_PDF_OUT
  else
    missing+=("the CUPS scheduler ($(tr '\n' ' ' <"$runtime/cups.log"))")
  fi
else
  missing+=("the CUPS scheduler (starting it needs root)")
fi

# The accessibility journey starts a D-Bus session and the AT-SPI bus of its
# own; they are tried here once, so that a machine that cannot start them is
# told so by name.
bus_check() {
  local launcher=/usr/libexec/at-spi-bus-launcher bus_pid="" launcher_pid="" found=""
  command -v dbus-launch >/dev/null || { echo "the D-Bus session bus (dbus-launch is missing)"; return; }
  eval "$(dbus-launch --sh-syntax 2>/dev/null)" || { echo "the D-Bus session bus (dbus-launch failed)"; return; }
  bus_pid=$DBUS_SESSION_BUS_PID
  if [[ -x $launcher ]]; then
    "$launcher" --launch-immediately >/dev/null 2>&1 &
    launcher_pid=$!
    for _ in $(seq 50); do
      if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; then
        found=1
        break
      fi
      sleep 0.1
    done
    kill "$launcher_pid" 2>/dev/null || true
    wait "$launcher_pid" 2>/dev/null || true
  fi
  kill "$bus_pid" 2>/dev/null || true
  [[ -n "$found" ]] || echo "the accessibility bus ($launcher did not answer on the session bus)"
}
bus_missing=$(DISPLAY=$DISPLAY bus_check)
[[ -z "$bus_missing" ]] || missing+=("$bus_missing")

if [[ ${#missing[@]} -gt 0 ]]; then
  echo "These services did not come up:"
  printf '  - %s\n' "${missing[@]}"
  if [[ "${CI:-}" == true ]]; then
    echo "Under CI every test must run: failing."
    exit 1
  fi
  echo "The tests that need them will be reported as skipped."
fi

# The services come first, so that a run that cannot pass stops before building.
# No test uses the benchmarks: CI leaves them out.
if [[ "${CI:-}" == true ]]; then export CORVELUNE_BENCHMARKS=OFF; fi
"$root/scripts/build.sh"
CORVELUNE_BUILD_DIR=$sanitize_build CORVELUNE_SANITIZE=1 CORVELUNE_TSAN_CLI=$build/tsan/corvelune-cli \
  "$root/scripts/build.sh"
CORVELUNE_BUILD_DIR=$build "$root/scripts/tsan.sh"

status=0
(cd "$build" && ctest --output-on-failure -j "$(nproc)" --timeout 900) || status=1

# AddressSanitizer writes its reports (leaks included) into files, so that a
# report from any process (a program a test starts, a helper) is seen even
# when its exit status is not; UndefinedBehaviorSanitizer, which cannot do so
# beside it, is found in the tests' output, and so are the reports of the
# sandboxed decoding workers, which can open no file. The valgrind runs are left out:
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
if grep -E ':[0-9]+:[0-9]+: runtime error: |ERROR: (AddressSanitizer|LeakSanitizer)' "$sanitize_build/Testing/Temporary/LastTest.log"; then
  echo "Sanitizer reports above (from $sanitize_build/Testing/Temporary/LastTest.log)."
  status=1
fi
# What the services said, for a failure that was theirs: their logs go with
# the run's temporary folder.
if [[ $status -ne 0 ]]; then
  for log in "$runtime"/*.log; do
    [[ -s "$log" ]] || continue
    echo "== $(basename "$log") (last lines)"
    tail -n 20 "$log"
  done
fi
exit $status
