#!/usr/bin/env bash
# A CUPS scheduler of our own with a PDF queue (A4) as its default printer
# and a second one whose default paper is Letter, for the printing tests
# (root only). It has its own configuration, spool and
# socket in a fresh folder, so the machine's scheduler, and any other one
# started here, is neither used nor changed.
#   cups.sh start      starts it and prints, for the caller to export,
#                      CUPS_SERVER=<its socket>, CUPS_PDF_OUT=<folder where the
#                      PDFs land> and CORVELUNE_CUPS_DIR=<its folder>
#   cups.sh stop DIR   stops the scheduler of folder DIR, waiting for it, and
#                      removes the folder and its cups-pdf settings
set -euo pipefail

cups_etc=/etc/cups

# cups-pdf reads the settings of queue cups-pdf:/NAME from /etc/cups/cups-pdf-NAME.conf.
pdf_conf() { echo "$cups_etc/cups-pdf-$(basename "$1" | tr -cd 'a-zA-Z0-9').conf"; }

start() {
  if [[ $(id -u) -ne 0 ]]; then
    echo "cups.sh: starting cupsd needs root" >&2
    exit 1
  fi
  if [[ ! -x /usr/sbin/cupsd ]]; then
    echo "cups.sh: /usr/sbin/cupsd is missing (package cups)" >&2
    exit 1
  fi
  if [[ ! -x /usr/lib/cups/backend/cups-pdf ]]; then
    echo "cups.sh: the cups-pdf backend is missing (package printer-driver-cups-pdf)" >&2
    exit 1
  fi

  local dir
  dir=$(mktemp -d /tmp/corvelune-cups.XXXXXX)
  chmod 755 "$dir"
  mkdir -p "$dir"/{state,cache,spool,ppd} "$dir/tmp" "$dir/pdf"
  chmod 1777 "$dir/tmp" "$dir/pdf"
  cat >"$dir/cupsd.conf" <<CONF
Listen $dir/cups.sock
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  cat >"$dir/cups-files.conf" <<CONF
ServerRoot $dir
StateDir $dir/state
CacheDir $dir/cache
RequestRoot $dir/spool
TempDir $dir/tmp
ErrorLog $dir/error_log
AccessLog $dir/access_log
PageLog $dir/page_log
SystemGroup root
CONF
  local name
  name=$(basename "$(pdf_conf "$dir")" .conf)
  name=${name#cups-pdf-}
  printf 'Out %s\nAnonDirName %s\nGrp lpadmin\nDecodeHexStrings 1\n' "$dir/pdf" "$dir/pdf" >"$(pdf_conf "$dir")"

  # Detached from our output, or a caller reading it would wait for cupsd.
  setsid /usr/sbin/cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" </dev/null >"$dir/cupsd.log" 2>&1 &
  echo $! >"$dir/pid"
  export CUPS_SERVER=$dir/cups.sock
  for _ in $(seq 100); do
    lpstat -r 2>/dev/null | grep -q 'scheduler is running' && break
    sleep 0.1
  done
  if ! lpstat -r 2>/dev/null | grep -q 'scheduler is running'; then
    echo "cups.sh: the scheduler did not start:" >&2
    cat "$dir/cupsd.log" "$dir/error_log" >&2 2>/dev/null || true
    stop "$dir"
    exit 1
  fi
  lpadmin -p PDF -v "cups-pdf:/$name" -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd -E
  lpadmin -p Letter -v "cups-pdf:/$name" -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd -o PageSize=Letter -E
  lpadmin -d PDF
  echo "CUPS_SERVER=$CUPS_SERVER"
  echo "CUPS_PDF_OUT=$dir/pdf"
  echo "CORVELUNE_CUPS_DIR=$dir"
}

stop() {
  local dir=$1
  [[ -d $dir && -f $dir/cupsd.conf ]] || return 0
  if [[ -f $dir/pid ]]; then
    local pid
    pid=$(cat "$dir/pid")
    if kill "$pid" 2>/dev/null; then
      for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
      done
      kill -KILL "$pid" 2>/dev/null || true
    fi
  fi
  rm -f "$(pdf_conf "$dir")"
  rm -rf "$dir"
}

case "${1:-}" in
  start) start ;;
  stop) stop "${2:?usage: $0 stop DIR}" ;;
  *)
    echo "usage: $0 start | stop DIR" >&2
    exit 2
    ;;
esac
