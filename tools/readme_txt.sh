#!/bin/sh
# Writes the admin's README.txt for the Windows zip from the README's sections for users (those
# between "README.txt: from here" and "to here" marks): plain text, CR LF, no build instructions.
# Usage: sh tools/readme_txt.sh README.md VERSION OUT.txt
set -e
[ $# -eq 3 ] || { echo "usage: readme_txt.sh README.md VERSION OUT.txt" >&2; exit 2; }
awk -v version="$2" '
  function out(line) { printf "%s\r\n", line; last = line }
  function rule(text, ch,   r) { r = text; gsub(/./, ch, r); return r }
  BEGIN { title = "LogSift " version; out(title); out(rule(title, "=")) }
  /<!-- README.txt: from here -->/ { on = 1; next }
  /<!-- README.txt: to here -->/ { on = 0; next }
  !on { next }
  # Code blocks lose their fences and are indented, as plain text shows code.
  /^```/ { code = !code; next }
  code { out(length($0) ? "    " $0 : ""); next }
  /^#+ / { sub(/^#+ /, ""); if (last != "") out(""); out($0); out(rule($0, "-")); next }
  { out($0) }
' "$1" >"$3.tmp"
mv "$3.tmp" "$3"
