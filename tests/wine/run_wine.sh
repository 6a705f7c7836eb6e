#!/bin/sh
# Runs a Windows test program under Wine in a throwaway prefix, passing its standard
# streams and exit code through. A test run can also boot one prefix and share it.
#
#   run_wine.sh PROG.exe [ARGS...]   run in $WINEPREFIX if it is booted, else in a fresh one
#   run_wine.sh --boot DIR           make DIR a fresh booted prefix, its wineserver kept running
#   run_wine.sh --drop DIR           stop DIR's wineserver and remove DIR
# Wine runs in the Unix locale LOGSIFT_WINE_LOCALE (default C.UTF-8), for the boot as for a run.
set -u

WINE64=${WINE64:-/usr/lib/wine/wine64}
WINESERVER=${WINESERVER:-/usr/lib/wine/wineserver}
# No debug chatter on stderr, and no prompts to install Mono or Gecko.
WINEDEBUG=${WINEDEBUG:--all}
WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# Wine derives the user's locale, and with it the ANSI and OEM code pages, from the Unix one and
# drops settings made under another, so a prefix is booted and used in one: LOGSIFT_WINE_LOCALE,
# C.UTF-8 (English, 1252 and 437) when unset. Arguments and Unix names are UTF-8 in every one.
LC_ALL=${LOGSIFT_WINE_LOCALE:-C.UTF-8}
export WINEDEBUG WINEDLLOVERRIDES LC_ALL
unset LANGUAGE

# Debian's Wine comes without its preloader, which would reserve the low addresses Windows
# programs need before anything else is placed there; with the address space laid out at random,
# about one start in five thousand finds the heap where Windows' shared page goes and ends with
# exit code 1 before the program runs ("failed to map the shared user data", shown only with
# WINEDEBUG=err+all). Without the randomness the layout is the same at every start.
if setarch -R true 2>/dev/null; then
  fixed_layout="setarch -R"
else
  fixed_layout=""
fi

# Makes Wine run in prefix $1 from here on. Debian's Wine keeps a prefix's server socket in a
# folder it makes in $TMPDIR and later finds among all such folders there by the prefix's device
# and inode number; /tmp holds those of every prefix any run made, some named for an inode number
# a new prefix may get again. A folder inside the prefix holds this prefix's server alone, and
# goes with it.
use_prefix() {
  WINEPREFIX=$1
  TMPDIR=$1/.wineserver
  export WINEPREFIX TMPDIR
}

boot() {
  # A locale that is not generated would silently give Wine the default one.
  if [ "$LC_ALL" != C.UTF-8 ] && ! locale -a 2>/dev/null | grep -qix "$(echo "$LC_ALL" | sed 's/UTF-8$/utf8/')"; then
    echo "run_wine.sh: locale $LC_ALL is not generated (tools/deps.sh --all)" >&2
    return 1
  fi
  drop "$1"  # with the server a run before may have left
  use_prefix "$1"
  mkdir -p "$TMPDIR" || return 1
  # Debian's wineserver ends the moment its last program does (-p0), so every program would start
  # a server and a session of its own, and one started while the last server ends can reach it
  # and die before it writes a byte ("wine client error: recvmsg: Connection reset by peer",
  # exit code 1). One server for the prefix's whole life (-p without a limit; --drop ends it)
  # serves each program in turn. Started first, it runs the session wineboot sets up, whose
  # programs hold no test's output.
  if ! "$WINESERVER" -p </dev/null >/dev/null 2>&1; then
    echo "run_wine.sh: wineserver failed in $1" >&2
    return 1
  fi
  # A prefix for both architectures: wine64 starts i686 programs through Wine's 32-bit half.
  if ! $fixed_layout "$WINE64" wineboot -i </dev/null >/dev/null 2>&1 || [ ! -d "$1/drive_c/windows" ]; then
    echo "run_wine.sh: wineboot failed in $1" >&2
    return 1
  fi
  touch "$1/.booted"
}

drop() {
  [ -d "$1" ] || return 0
  use_prefix "$1"
  "$WINESERVER" -k 2>/dev/null
  rm -rf "$1"
}

case ${1:-} in
  --boot) boot "$2"; exit ;;
  --drop) drop "$2"; exit ;;
  '') echo "usage: run_wine.sh PROG.exe [ARGS...] | --boot DIR | --drop DIR" >&2; exit 2 ;;
esac

if [ -n "${WINEPREFIX:-}" ] && [ -f "$WINEPREFIX/.booted" ]; then
  use_prefix "$WINEPREFIX"
  exec $fixed_layout "$WINE64" "$@"
fi

prefix=$(mktemp -d "${TMPDIR:-/tmp}/wineprefix.XXXXXX") || exit 1
trap 'drop "$prefix"' EXIT
boot "$prefix" || exit 1
$fixed_layout "$WINE64" "$@"
rc=$?
exit $rc
