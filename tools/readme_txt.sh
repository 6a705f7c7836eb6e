#!/bin/sh
# Writes the admin's README.txt for the Windows zip from the README's sections for users (those
# between "README.txt: from here" and "to here" marks): plain text for Notepad, CR LF.
# Usage: sh tools/readme_txt.sh README.md VERSION OUT.txt
#
# The Markdown goes: headings are underlined, code blocks indented, inline marks (backquotes, **)
# dropped, paragraphs and list items wrapped, tables laid out as columns aligned with blanks.
# Every line stays within 100 characters; a code line or a word that cannot is an error here, so
# the README is fixed rather than the admin's text overflowing.
set -e
[ $# -eq 3 ] || { echo "usage: readme_txt.sh README.md VERSION OUT.txt" >&2; exit 2; }
awk -v version="$2" -v width=100 '
  function out(line) {
    if (length(line) > width) {
      printf "readme_txt.sh: line %d: over %d characters: %s\n", NR, width, line >"/dev/stderr"
      failed = 1
    }
    gsub(/\001/, " ", line)
    printf "%s\r\n", line
    last = line
  }
  function blank_line() { if (last != "") out("") }
  function repeat(ch, n,   r) { r = ""; while (n-- > 0) r = r ch; return r }
  function pad(text, n) { return text repeat(" ", n - length(text)) }
  # Inline marks go. A code span with a blank, or of marks alone (`?`, `>>`), is quoted unless
  # it holds quotes itself, and its blanks are kept from wrapping (as "\001" until the line is
  # written), a double or a trailing one too: "LogSift Err Logfile  NIET aanwezig" stays exact.
  # A table cell that is one span is not quoted.
  function plain(text, cell,   done, span) {
    gsub(/\*\*/, "", text)
    done = ""
    while (match(text, /`[^`]*`/)) {
      span = substr(text, RSTART + 1, RLENGTH - 2)
      if ((span ~ / / || span !~ /[A-Za-z0-9]/) && span !~ /"/ &&
          !(cell && RSTART == 1 && RLENGTH == length(text)))
        span = "\"" span "\""
      gsub(/ /, "\001", span)
      done = done substr(text, 1, RSTART - 1) span
      text = substr(text, RSTART + RLENGTH)
    }
    return done text
  }
  function trim(text) { sub(/^[ \t]+/, "", text); sub(/[ \t]+$/, "", text); return text }

  # Splits TEXT into lines of at most N characters at blanks, into wrapped[1..]; returns the count.
  function wrap(text, n,   words, count, i, line, lines) {
    count = split(text, words, " ")
    lines = 0
    line = ""
    for (i = 1; i <= count; i++) {
      if (line != "" && length(line) + 1 + length(words[i]) > n) {
        wrapped[++lines] = line
        line = ""
      }
      line = line == "" ? words[i] : line " " words[i]
    }
    if (line != "" || lines == 0) wrapped[++lines] = line
    return lines
  }

  # The paragraph or list item gathered so far, wrapped; a list item keeps its hanging indent.
  function flush_text(   lines, i, indent) {
    if (para == "") return
    indent = para_item ? "  " : ""
    # Its marks go only now: a code span may run over a line end of the README.
    lines = wrap(plain(para), width - length(indent))
    for (i = 1; i <= lines; i++) out((i > 1 ? indent : "") wrapped[i])
    para = ""
    para_item = 0
  }

  # The table gathered so far (rows[1..nrows], cells split by "|"; row 1 the heading) as columns:
  # every column as wide as its widest cell, the last one wrapped into what is left. When that
  # leaves the last column too narrow, the first is narrowed and a first cell wider than it
  # stands on a line of its own, the rest of its row starting on the next line in the columns.
  function flush_table(   r, c, n, cells, w, fixed, cap, avail, lines, i, line, multi, alone,
                          rule) {
    if (nrows == 0) return
    split("", cell)
    n = 0
    for (r = 1; r <= nrows; r++) {
      ncells = split(rows[r], cells, "|")
      if (ncells > n) n = ncells
      for (c = 1; c <= ncells; c++) cell[r, c] = plain(trim(cells[c]), 1)
    }
    for (c = 1; c <= n; c++) {
      w[c] = 0
      for (r = 1; r <= nrows; r++) if (length(cell[r, c]) > w[c]) w[c] = length(cell[r, c])
    }
    fixed = 0
    for (c = 1; c < n; c++) fixed += w[c] + 2
    if (width - fixed < w[n] && width - fixed < 40) {
      # The first column narrowed to leave the last 40 characters, and within that no wider
      # than the widest cell that fits.
      cap = w[1] - (40 - (width - fixed))
      fixed -= w[1]
      w[1] = 0
      for (r = 1; r <= nrows; r++) {
        if (length(cell[r, 1]) <= cap && length(cell[r, 1]) > w[1]) w[1] = length(cell[r, 1])
      }
      fixed += w[1]
      if (length(cell[1, 1]) > cap || cap < 8) {
        printf "readme_txt.sh: line %d: a table too wide for %d characters\n", NR, width \
          >"/dev/stderr"
        failed = 1
      }
    }
    avail = width - fixed
    if (w[n] > avail) w[n] = avail
    multi = 0
    for (r = 1; r <= nrows; r++) {
      if (length(cell[r, 1]) > w[1] || length(cell[r, n]) > w[n]) multi = 1
    }
    blank_line()
    for (r = 1; r <= nrows; r++) {
      if (r > 2 && multi) out("")
      alone = length(cell[r, 1]) > w[1]
      if (alone) out(cell[r, 1])
      line = ""
      for (c = 1; c < n; c++) line = line pad(c == 1 && alone ? "" : cell[r, c], w[c]) "  "
      lines = wrap(cell[r, n], w[n])
      for (i = 1; i <= lines; i++) {
        out(i == 1 ? line wrapped[i] : repeat(" ", fixed) wrapped[i])
      }
      if (r == 1) {
        rule = ""
        for (c = 1; c <= n; c++) rule = rule repeat("-", w[c]) (c < n ? "  " : "")
        out(rule)
      }
    }
    out("")
    nrows = 0
  }

  BEGIN { title = "LogSift " version; out(title); out(repeat("=", length(title))) }

  /<!-- README.txt: from here -->/ { on = 1; next }
  /<!-- README.txt: to here -->/ { flush_text(); flush_table(); on = 0; next }
  !on { next }

  # Code blocks lose their fences and are indented, as plain text shows code.
  /^```/ {
    flush_text()
    flush_table()
    if (!code) blank_line()
    code = !code
    if (!code) out("")
    next
  }
  code { out(length($0) ? "    " $0 : ""); next }

  # A table row: the cells between the outer bars; the row of dashes under the heading goes.
  /^\|/ {
    flush_text()
    if ($0 ~ /^\|[-:| ]+\|$/) next
    row = $0
    sub(/^\| */, "", row)
    sub(/ *\|$/, "", row)
    rows[++nrows] = row
    next
  }
  { flush_table() }

  /^#+ / {
    flush_text()
    heading = $0
    sub(/^#+ /, "", heading)
    heading = plain(heading)
    blank_line()
    out(heading)
    out(repeat("-", length(heading)))
    out("")
    next
  }
  /^[ \t]*$/ { flush_text(); blank_line(); next }
  /^- / { flush_text(); para = "- " trim(substr($0, 3)); para_item = 1; next }
  {
    text = trim($0)
    para = para == "" ? text : para " " text
  }

  END {
    flush_text()
    flush_table()
    if (failed) exit 1
  }
' "$1" >"$3.tmp" || { rm -f "$3.tmp"; exit 1; }
mv "$3.tmp" "$3"
