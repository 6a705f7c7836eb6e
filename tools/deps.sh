#!/bin/sh
# Installs what building LogSift needs on Debian when it is missing; with --all, also what the
# whole test suite needs. Run as root; does nothing when everything is already there.
set -e
packages="cmake make g++ libgtest-dev googletest"
if [ "$1" = "--all" ]; then
  # mingw-w64 builds LogSift.exe for both Windows architectures; wine64 runs the x86_64 one and,
  # with Wine's 32-bit half (wine32 from the i386 architecture), the i686 one.
  # g++-multilib builds the i686 Linux program and qemu-user runs it on any 64-bit kernel.
  # clang and its runtime libraries build the fuzz targets. locales gives the Unix locales that
  # Wine takes its Windows locale from in the Windows-only tests.
  packages="$packages g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine64 wine32:i386"
  packages="$packages g++-multilib qemu-user clang libclang-rt-14-dev locales"
fi
need=""
for pkg in $packages; do
  dpkg -s "$pkg" >/dev/null 2>&1 || need="$need $pkg"
done
if [ -n "$need" ]; then
  export DEBIAN_FRONTEND=noninteractive
  case $need in
    *:i386*) dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386 ;;
  esac
  apt-get update -q
  apt-get install -y -q $need
fi
[ "$1" = "--all" ] || exit 0

# The Windows-only tests run Wine in a Western European and a Japanese locale as well.
generate=""
for loc in de_DE ja_JP; do
  locale -a 2>/dev/null | grep -qx "$loc.utf8" && continue
  if grep -q "^# *$loc.UTF-8 UTF-8" /etc/locale.gen; then
    sed -i "s/^# *\($loc.UTF-8 UTF-8\)/\1/" /etc/locale.gen
  elif ! grep -q "^$loc.UTF-8 UTF-8" /etc/locale.gen; then
    echo "$loc.UTF-8 UTF-8" >>/etc/locale.gen
  fi
  generate=yes
done
[ -z "$generate" ] || locale-gen
