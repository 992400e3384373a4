#!/usr/bin/env bash
# The set-up's second step: puts into FOLDER the PC console fonts the
# graphics screen's bitmap fonts are converted from at build time:
# default8x16 of the Debian package console-data and Uni2-VGA8 and Uni2-VGA14
# of console-setup-linux. Each is copied from the system's console font
# folder (SYSTEM_FONTS, default /usr/share/consolefonts) where it is there,
# else unpacked from its package (apt-get download, dpkg-deb -x) without
# installing the package: installing console-setup-linux would enable two
# start-up services of the machine, and console-data brings console-common,
# which installs a keyboard map for the console. One line of output; what the
# package tools say goes to the log, which is shown only when a step fails.
#
#   tools/console_fonts.sh FOLDER LOG
set -uo pipefail
folder=$1
log=$2
system=${SYSTEM_FONTS:-/usr/share/consolefonts}

declare -A package_of=(
    [default8x16.psf.gz]=console-data
    [Uni2-VGA8.psf.gz]=console-setup-linux
    [Uni2-VGA14.psf.gz]=console-setup-linux
)
fonts=(default8x16.psf.gz Uni2-VGA8.psf.gz Uni2-VGA14.psf.gz)
mkdir -p "$folder" || exit 1
wanted=()
for font in "${fonts[@]}"; do
    [[ -s $folder/$font ]] && continue
    if [[ -s $system/$font ]]; then
        cp -L "$system/$font" "$folder/$font.part" && mv "$folder/$font.part" "$folder/$font" || exit 1
    else
        wanted+=("$font")
    fi
done
((${#wanted[@]} > 0)) || exit 0

packages=()
for font in "${wanted[@]}"; do
    [[ " ${packages[*]} " == *" ${package_of[$font]} "* ]] || packages+=("${package_of[$font]}")
done
echo "set-up: console fonts from the Debian packages ${packages[*]}, unpacked into $folder"
mkdir -p "$(dirname "$log")"
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
fail() {
    cat "$log"
    echo "Could not get the console fonts (the output above is in $log): $1"
    exit 1
}
download() { (cd "$work" && apt-get download "${packages[@]}") >>"$log" 2>&1 </dev/null; }
: >"$log"
if ! download; then
    # The package lists may be missing or out of date: read them again.
    if [[ $(id -u) == 0 ]]; then
        as_root=()
    elif command -v sudo >/dev/null; then
        as_root=(sudo)
    else
        fail "run as root: apt-get update"
    fi
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update >>"$log" 2>&1 </dev/null ||
        fail "apt-get update failed"
    download || fail "apt-get download ${packages[*]} failed"
fi
for deb in "$work"/*.deb; do
    dpkg-deb -x "$deb" "$work/root" >>"$log" 2>&1 || fail "dpkg-deb could not unpack $deb"
done
for font in "${wanted[@]}"; do
    [[ -s $work/root/usr/share/consolefonts/$font ]] ||
        fail "${package_of[$font]} holds no $font"
    cp "$work/root/usr/share/consolefonts/$font" "$folder/$font.part" &&
        mv "$folder/$font.part" "$folder/$font" || fail "cannot write $folder/$font"
done
