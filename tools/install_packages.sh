#!/usr/bin/env bash
# The set-up's first step: installs those of the Debian packages given that
# are missing, in one line of output. What the package tool says goes to the
# log, which is shown only when it fails.
#
#   tools/install_packages.sh LOG PACKAGE...
#
# Runs apt-get as root, or through sudo; without either it prints the
# apt-get line to run and fails.
set -uo pipefail
log=$1
shift

missing=()
for p in "$@"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$p")
done
((${#missing[@]} > 0)) || exit 0

echo "set-up: installing Debian packages: ${missing[*]}"
if [[ $(id -u) == 0 ]]; then
    as_root=()
elif command -v sudo >/dev/null; then
    as_root=(sudo)
else
    echo "Please run as root: apt-get install -y ${missing[*]}"
    exit 1
fi
mkdir -p "$(dirname "$log")"
apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get)
if ! { "${apt[@]}" update && "${apt[@]}" install -y "${missing[@]}"; } >"$log" 2>&1 </dev/null; then
    cat "$log"
    echo "Could not install (the output above is in $log); run: apt-get install -y ${missing[*]}"
    exit 1
fi
