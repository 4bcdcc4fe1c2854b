#!/bin/sh
# Writes the manual page convoy(6), gzipped, from the usage the game prints, so the page never
# falls behind the flags: make-man.sh CONVOY VERSION OUT.gz
set -eu
convoy=$1
version=$2
out=$3
usage=$("$convoy" --help)
{
  printf '.TH CONVOY 6 "" "convoy %s" "Games"\n' "$version"
  printf '.SH NAME\nconvoy \\- guard an armoured car from a helicopter gunship\n'
  printf '.SH SYNOPSIS\n.B convoy\n[\\fIoptions\\fR]\n'
  printf '.SH DESCRIPTION\n'
  printf 'A quick-play 3D action game: hover in a helicopter gunship over a road and keep the bikers off\n'
  printf 'an armoured car driving to a bunker. Without options the game opens its window; without a\n'
  printf 'display it plays headless instead.\n'
  printf '.SH CONTROLS\n'
  printf 'Drag the mouse to aim and hold its button to fire (or, with the aim mode set to follow, point\n'
  printf 'to aim). Arrows or WASD aim and Space fires; on a panel Tab moves the focus and Enter or Space\n'
  printf 'press the focused button. A game pad'"'"'s stick aims, a trigger fires and A presses. Escape or\n'
  printf 'the pad'"'"'s Start pauses; F11 or Alt+Enter switches full screen.\n'
  printf '.SH OPTIONS\n'
  # Option lines start with two spaces and a dash; their wrapped text is indented further; the
  # lines after the options are a closing paragraph.
  printf '%s\n' "$usage" | sed -e 's/\\/\\e/g' -e 's/-/\\-/g' | awk '
    NR == 1 { next }
    /^  (\\-|\()/ {
      line = substr($0, 3)
      split(line, parts, /  +/)
      flag = parts[1]
      text = substr(line, length(flag) + 1)
      sub(/^ +/, "", text)
      printf ".TP\n.B %s\n%s\n", flag, text
      next
    }
    /^   / { sub(/^ +/, ""); print; next }
    { if (!tail) { print ".PP"; tail = 1 } print }
  '
  printf '.SH FILES\n'
  printf '.TP\n.I $XDG_DATA_HOME/convoy\n'
  printf 'stored settings and progress (else \\fI~/.local/share/convoy\\fR)\n'
} | gzip -9n > "$out"
