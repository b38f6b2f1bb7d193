#!/usr/bin/env bash
# What an install puts beside the programs, checked with the tools that use
# it: the icon at every size panels and menus ask for (identify), the French
# manual pages found by man in an English (C) and in a French session and read
# without a warning, every command and option of `corvelune-cli --help` in
# its page, and the bash completion of corvelune-cli answering a table of
# command lines in a folder of pictures and other files.
source "$(dirname "$0")/../support/checks.sh"
build=$1
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "cmake --install: $(cat "$work/install.log")"

icons=$prefix/share/icons/hicolor
sizes=$(cd "$icons" && ls | LC_ALL=C sort -V | tr '\n' ' ')
[[ "$sizes" == "16x16 22x22 24x24 32x32 48x48 64x64 128x128 256x256 scalable " ]] || fail "icon sizes: $sizes"
for size in 16 22 24 32 48 64 128 256; do
  got=$(identify -format '%m %wx%h' "$icons/${size}x$size/apps/corvelune.png")
  [[ "$got" == "PNG ${size}x$size" ]] || fail "the ${size}px icon is $got"
done

export MANPATH=$prefix/share/man
for program in corvelune corvelune-cli; do
  for session in C.UTF-8:man1 fr_FR.UTF-8:fr/man1; do
    found=$(LC_ALL=${session%%:*} LANG=${session%%:*} man -w "$program") || fail "man -w $program in ${session%%:*}"
    [[ "$found" == "$MANPATH/${session#*:}/$program.1" ]] || fail "man -w $program in ${session%%:*}: $found"
  done
  said=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$MANPATH/man1/$program.1" 2>&1 >/dev/null)
  [[ -z "$said" ]] || fail "man --warnings $program: $said"
done
page=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$MANPATH/man1/corvelune-cli.1" | col -b)
help=$(QT_QPA_PLATFORM=offscreen "$prefix/bin/corvelune-cli" --help)
for word in jpeg pdf print info $(grep -oE '(^| )--?[a-z]+' <<<"$help" | sort -u); do
  grep -qe "$word" <<<"$page" || fail "the manual page of corvelune-cli does not mention $word"
done

# Each case: the words typed (the last one being completed), then what the
# completion offers, sorted.
pictures=$work/pictures
mkdir -p "$pictures/dossier"
touch "$pictures"/{photo.JPG,image.heic,e.jxl,notes.txt,planche.pdf,-moins.png,sans-extension}
cat >"$work/cases" <<'CASES'
corvelune-cli ''|--help info jpeg pdf planche print
corvelune-cli p|pdf planche print
corvelune-cli jpeg --f|--force
corvelune-cli print -|--grille --help --papier --pdf --planche --source -n
corvelune-cli planche --papier l|legal letter
corvelune-cli jpeg -q ''|
corvelune-cli jpeg -o ''|dossier
corvelune-cli pdf e.jxl -o ''|dossier planche.pdf
corvelune-cli print e.jxl --pdf p|planche.pdf
corvelune-cli jpeg ''|-moins.png dossier e.jxl image.heic photo.JPG
corvelune-cli jpeg ph|photo.JPG
corvelune-cli info -- -|-moins.png
corvelune-cli inconnue ''|
CASES
completion=$prefix/share/bash-completion/completions/corvelune-cli
answers=$(cd "$pictures" && bash --norc --noprofile -i 2>/dev/null <<SCRIPT
source '$completion'
complete -p corvelune-cli
while IFS='|' read -r line expected; do
  eval "COMP_WORDS=(\$line)"
  COMP_CWORD=\$((\${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _corvelune_cli
  echo "\$line|\$(printf '%s\n' "\${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ \$//')"
done <'$work/cases'
SCRIPT
)
registered=$(head -1 <<<"$answers")
[[ "$registered" == "complete -o filenames -F _corvelune_cli corvelune-cli" ]] || fail "complete -p: $registered"
diff <(sed 1d <<<"$answers") "$work/cases" >"$work/diff" || fail "completion (got > expected): $(cat "$work/diff")"
echo "icons, manual pages and completion as installed"
