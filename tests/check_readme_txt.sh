#!/bin/sh
# Fails unless the zip's README.txt is the admin's text: CR LF on every line, the use and exit
# codes in it, and none of the Markdown marks or build instructions. Usage: check_readme_txt.sh FILE
set -u
file=$1
status=0
fail() { echo "check_readme_txt.sh: $file: $1" >&2; status=1; }
[ -s "$file" ] || { fail "missing or empty"; exit 1; }
[ "$(grep -c -v "$(printf '\r')\$" "$file")" = 0 ] || fail "a line without CR LF"
for want in 'LogSift Robologfile' 'Exit code' 'NIET aanwezig' 'UTF-16LE'; do
  grep -q -F "$want" "$file" || fail "no \"$want\""
done
for unwanted in '```' '<!--' 'cmake ' 'tools/test.sh' '## '; do
  grep -q -F "$unwanted" "$file" && fail "has \"$unwanted\""
done
exit $status
