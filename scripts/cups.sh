#!/usr/bin/env bash
# A CUPS scheduler with a PDF queue as the default printer, for the printing
# test (root only).
#   cups.sh start   starts cupsd, adds the cups-pdf queue "PDF" (A4) as default
#                   and the cups-pdf queue "Letter", whose default paper is
#                   Letter, and prints CUPS_PDF_OUT=<folder where the PDFs land>
#   cups.sh stop    puts back what `start` changed (the cups-pdf settings, the
#                   queue and the default printer) and stops the cupsd that
#                   `start` started, waiting for it
# On a machine whose scheduler was already running, its printers and settings
# are left as they were found.
set -euo pipefail

pid_file=/tmp/corvelune-cupsd.pid
state_dir=/tmp/corvelune-cups-state
out_dir=/tmp/corvelune-cups-pdf
cups_pdf_conf=/etc/cups/cups-pdf.conf

scheduler_running() {
  lpstat -r 2>/dev/null | grep -q 'scheduler is running'
}

start() {
  if [[ $(id -u) -ne 0 ]]; then
    echo "cups.sh: starting cupsd needs root" >&2
    exit 1
  fi
  if [[ ! -x /usr/sbin/cupsd ]]; then
    echo "cups.sh: /usr/sbin/cupsd is missing (package cups)" >&2
    exit 1
  fi
  if [[ ! -f $cups_pdf_conf ]]; then
    echo "cups.sh: $cups_pdf_conf is missing (package printer-driver-cups-pdf)" >&2
    exit 1
  fi

  # Keep what we change, so that `stop` can put it back.
  rm -rf "$state_dir"
  mkdir -p "$state_dir"
  cp -p "$cups_pdf_conf" "$state_dir/cups-pdf.conf"

  # Where cups-pdf writes: one folder for every user, written anew each start.
  mkdir -p "$out_dir"
  chmod 1777 "$out_dir"
  sed -i -E "s|^#?Out .*|Out $out_dir|; s|^#?AnonDirName .*|AnonDirName $out_dir|" "$cups_pdf_conf"

  if ! scheduler_running; then
    # Detached from our output, or a caller reading it would wait for cupsd.
    setsid /usr/sbin/cupsd -f </dev/null >/dev/null 2>&1 &
    echo $! >"$pid_file"
    for _ in $(seq 100); do
      scheduler_running && break
      sleep 0.1
    done
    if ! scheduler_running; then
      echo "cups.sh: the scheduler did not start" >&2
      stop
      exit 1
    fi
  fi

  lpstat -d 2>/dev/null | sed -n 's/^system default destination: //p' >"$state_dir/default" || true
  lpstat -p PDF >/dev/null 2>&1 || touch "$state_dir/added-queue"
  lpadmin -p PDF -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd -E
  lpstat -p Letter >/dev/null 2>&1 || touch "$state_dir/added-letter"
  lpadmin -p Letter -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd -o PageSize=Letter -E
  lpadmin -d PDF
  echo "CUPS_PDF_OUT=$out_dir"
}

restore() {
  [[ -d $state_dir ]] || return 0
  if scheduler_running; then
    [[ -f $state_dir/added-queue ]] && lpadmin -x PDF 2>/dev/null || true
    [[ -f $state_dir/added-letter ]] && lpadmin -x Letter 2>/dev/null || true
    local previous
    previous=$(cat "$state_dir/default" 2>/dev/null || true)
    [[ -n "$previous" ]] && lpadmin -d "$previous" 2>/dev/null || true
  fi
  [[ -f $state_dir/cups-pdf.conf ]] && cp -p "$state_dir/cups-pdf.conf" "$cups_pdf_conf"
  rm -rf "$state_dir"
}

stop() {
  restore
  [[ -f $pid_file ]] || return 0
  local pid
  pid=$(cat "$pid_file")
  rm -f "$pid_file"
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  *)
    echo "usage: $0 start|stop" >&2
    exit 2
    ;;
esac
