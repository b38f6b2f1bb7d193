# Sourced by install-tree.sh and uninstall.sh: root's rights where the prefix
# needs them, the caches of a prefix that name the program, and how to bring
# them up to date after files came or went.

# Runs a command as root (through sudo) unless we are root or may write into
# the prefix $prefix, or into the folder that will hold it.
as_root() {
  local folder=$prefix
  while [[ ! -e "$folder" ]]; do folder=$(dirname "$folder"); done
  if [[ $(id -u) -eq 0 || -w "$folder" ]]; then "$@"; else sudo "$@"; fi
}

# The cache files that refresh_desktop_caches writes under prefix $1.
desktop_cache_files() {
  echo "$1/share/applications/mimeinfo.cache"
  echo "$1/share/icons/hicolor/icon-theme.cache"
}

# Rebuilds the "Open with" (MIME) cache and the icon cache of prefix $1 where
# the tools exist and the folder does.
refresh_desktop_caches() {
  if command -v update-desktop-database >/dev/null && [[ -d "$1/share/applications" ]]; then
    as_root update-desktop-database -q "$1/share/applications"
  fi
  if command -v gtk-update-icon-cache >/dev/null && [[ -d "$1/share/icons/hicolor" ]]; then
    as_root gtk-update-icon-cache -q -f -t "$1/share/icons/hicolor"
  fi
}
