#!/bin/sh
# Fails unless the zip's README.txt is the admin's text for Notepad: plain ASCII lines of at most
# 100 characters ending in CR LF, no Markdown, nothing on building, the zip's paths in it.
# Usage: check_readme_txt.sh FILE [README.md: its messages must start lines of FILE as they are]
set -u
file=$1
readme=${2:-}
status=0
fail() { echo "check_readme_txt.sh: $file: $1" >&2; status=1; }
[ -s "$file" ] || { fail "missing or empty"; exit 1; }
cr=$(printf '\r')

# Reports the lines (numbered, CR dropped) that match the extended regular expression $1.
lines_matching() { tr -d '\r' <"$file" | grep -n -E -e "$1" | head -3; }
check_none() {
  found=$(lines_matching "$1")
  [ -z "$found" ] || fail "$2:
$found"
}

found=$(grep -n -v "$cr\$" "$file" | head -3)
[ -z "$found" ] || fail "a line without CR LF:
$found"
[ "$(tail -c 2 "$file" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "no CR LF at its end"
found=$(tr -d '\r' <"$file" | LC_ALL=C grep -n '[^ -~]' | head -3)
[ -z "$found" ] || fail "a byte that is no printable ASCII (a tab, a bare CR, a non-ASCII byte):
$found"
found=$(tr -d '\r' <"$file" | awk 'length($0) > 100 { print NR ": " length($0) " characters" }' |
  head -3)
[ -z "$found" ] || fail "a line over 100 characters:
$found"

# Markdown marks: none of them means anything in Notepad.
check_none '`' "a backquote"
check_none '^ *\|| \| |\| *$' "a table row of | cells"
check_none '^#' "a # heading"
check_none '\*\*' "** emphasis"
check_none '<!--|\]\(' "an HTML comment or a link"

# Building, and the platforms LogSift is built and tested on, are not the admin's business.
check_none 'cmake|preset|tools/|Linux|Debian|Wine|mingw|apt-get' "text on building or Linux"

for want in 'LogSift Robologfile' 'Exit code' 'NIET aanwezig' 'not readable' 'UTF-16LE' \
    'LogSift-windows\win64\LogSift.exe' 'LogSift-windows\win32\LogSift.exe'; do
  grep -q -F "$want" "$file" || fail "no \"$want\""
done

# A reference names a section this text holds, in quotes: see "Use".
found=$(tr -d '\r' <"$file" | awk '
  { line[NR] = $0 }
  NR > 1 && $0 ~ /^[-=]+$/ && length($0) == length(line[NR - 1]) { heading[line[NR - 1]] = 1 }
  END {
    for (n = 1; n <= NR; n++) {
      rest = line[n]
      while (match(rest, /(^|[^A-Za-z])[Ss]ee [^ ]+/)) {
        word = substr(rest, RSTART, RLENGTH)
        sub(/^.*[Ss]ee /, "", word)
        rest = substr(rest, RSTART + RLENGTH - length(word))
        if (word ~ /^"/) {
          match(rest, /^"[^"]*"/)
          name = substr(rest, 2, RLENGTH - 2)
          if (RSTART == 0 || !(name in heading)) { print n ": see \"" name "\": no such section" }
        } else if (word ~ /^[A-Z]/) {
          print n ": see " word ": a section is named in quotes"
        }
      }
    }
  }' | head -3)
[ -z "$found" ] || fail "a reference to a section it does not hold:
$found"
# The messages as LogSift writes them, each starting a line of the table, its blanks kept.
if [ -n "$readme" ]; then
  found=$( { awk '
      /^\| *Message *\|/ { table = 1; next }
      table && !/^\|/ { table = 0 }
      table && /^\| *`/ {
        cell = $0
        sub(/^\| *`/, "", cell)
        sub(/` *\|.*/, "", cell)
        print "M" cell
      }
    ' "$readme"; tr -d '\r' <"$file" | sed 's/^/T/'; } | awk '
      /^M/ { want[++n] = substr($0, 2); next }
      { text[++t] = substr($0, 2) }
      END {
        if (n == 0) print "no message in the README table"
        for (i = 1; i <= n; i++) {
          ok = 0
          for (j = 1; j <= t && !ok; j++) {
            rest = substr(text[j], length(want[i]) + 1)
            ok = index(text[j], want[i]) == 1 && (rest == "" || rest ~ /^  /)
          }
          if (!ok) print "\"" want[i] "\""
        }
      }' | head -3)
  [ -z "$found" ] || fail "a message of the README not as it is at a line's start:
$found"
fi
exit $status
