#!/usr/bin/env bash
# scripts/install-tree.sh into two prefixes, one new and one already holding
# another program's menu entry, icon and caches; each install answers "Open
# with" for JPEG (xdg-mime) and names its icon in the icon cache, and keeps
# its own list; scripts/uninstall.sh of one leaves the other whole, and of
# both leaves each prefix as it was, file for file, with no cache naming the
# program.
source "$(dirname "$0")/../support/checks.sh"
root=$1
build=$2

# Paths, kinds and contents: what "as it was" compares.
listing() {  # listing PREFIX
  [[ -e "$1" ]] || { echo "absent"; return; }
  (cd "$1" && find . -printf '%y %p\n' | LC_ALL=C sort)
  (cd "$1" && find . -type f -exec md5sum {} + | LC_ALL=C sort -k2)
}
# The default application of a MIME type when only PREFIX's share folder is searched.
default_for() {  # default_for PREFIX TYPE
  XDG_DATA_DIRS=$1/share XDG_DATA_HOME=$work/home XDG_CONFIG_HOME=$work/home XDG_CONFIG_DIRS=$work/home \
    XDG_CURRENT_DESKTOP= xdg-mime query default "$2"
}

fresh=$work/fresh
used=$work/used
mkdir -p "$used/share/applications" "$used/share/icons/hicolor/48x48/apps" "$work/home"
cat >"$used/share/applications/other.desktop" <<'DESKTOP'
[Desktop Entry]
Type=Application
Name=Other
Exec=other %f
MimeType=image/png;
DESKTOP
convert -size 48x48 xc:red "$used/share/icons/hicolor/48x48/apps/other.png"
update-desktop-database -q "$used/share/applications"
gtk-update-icon-cache -q -f -t "$used/share/icons/hicolor"
before=$(listing "$used")

for prefix in "$fresh" "$used"; do
  PREFIX=$prefix "$root/scripts/install-tree.sh" "$build" >"$work/install.log" 2>&1 ||
    fail "install-tree.sh into $prefix: $(cat "$work/install.log")"
done
for prefix in "$fresh" "$used"; do
  manifest=$prefix/share/corvelune/install-manifest.txt
  [[ -f "$manifest" ]] || fail "no manifest in $prefix"
  grep -v -e " $prefix/" -e " $prefix\$" "$manifest" && fail "the manifest of $prefix lists another place"
  grep -q "^file $prefix/bin/corvelune-cli$" "$manifest" || fail "the manifest of $prefix misses the program"
  answer=$(default_for "$prefix" image/jpeg)
  [[ "$answer" == fr.corvelune.Corvelune.desktop ]] || fail "xdg-mime answers «$answer» for JPEG in $prefix"
  grep -q corvelune "$prefix/share/icons/hicolor/icon-theme.cache" || fail "the icon cache of $prefix lacks the icon"
done
grep -q '^image/png=.*other\.desktop' "$used/share/applications/mimeinfo.cache" ||
  fail "the other program's entry left the MIME cache"
PREFIX=$fresh "$root/scripts/install-tree.sh" "$build" >"$work/again.log" 2>&1 && fail "a second install into the same prefix was let through"

PREFIX=$fresh "$root/scripts/uninstall.sh" >"$work/uninstall.log" 2>&1 || fail "uninstall.sh: $(cat "$work/uninstall.log")"
[[ ! -e "$fresh" ]] || fail "left in the new prefix: $(cd "$fresh" && find . | head -20)"
[[ -f "$used/share/corvelune/install-manifest.txt" && -x "$used/bin/corvelune" ]] ||
  fail "uninstalling one prefix removed the other's files"
[[ $(default_for "$used" image/jpeg) == fr.corvelune.Corvelune.desktop ]] || fail "uninstalling one prefix changed the other's caches"

PREFIX=$used "$root/scripts/uninstall.sh" >"$work/uninstall.log" 2>&1 || fail "uninstall.sh: $(cat "$work/uninstall.log")"
after=$(listing "$used")
[[ "$after" == "$before" ]] || fail "the used prefix is not as it was: $(diff <(echo "$before") <(echo "$after"))"
[[ -z $(default_for "$used" image/jpeg) ]] || fail "xdg-mime still answers for JPEG after the uninstall"
grep -q corvelune "$used/share/icons/hicolor/icon-theme.cache" && fail "the icon cache still names the program"
PREFIX=$used "$root/scripts/uninstall.sh" >/dev/null 2>&1 && fail "a second uninstall found something to remove"
echo "two prefixes installed, each removed to what it was"
