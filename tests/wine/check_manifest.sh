#!/bin/sh
# Fails unless a Windows program carries an application manifest (a resource of type 24) that
# declares it long-path aware. Usage: check_manifest.sh OBJDUMP PROGRAM.exe
set -u
if ! "$1" -p "$2" | sed -n '/Resource Directory section/,$p' | grep -q 'Entry: ID: 0x000018'; then
  echo "check_manifest.sh: $2 has no manifest resource" >&2
  exit 1
fi
if ! grep -aq '<longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true</longPathAware>' "$2"; then
  echo "check_manifest.sh: $2 does not declare longPathAware" >&2
  exit 1
fi
