#!/usr/bin/env bash
# Installs the build under an awkward prefix and checks what a desktop would find there.
set -euxo pipefail
cmake=$1
build=$2

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
prefix="$folder/100% \$ound"
"$cmake" --install "$build" --prefix "$prefix"

for program in qvwav qvmidi qvcd; do
    entry="$prefix/share/applications/$program.desktop"
    desktop-file-validate "$entry"
    grep -F "Exec=\"$folder/100%% \\\\\$ound/bin/$program\"" "$entry"
    test -f "$prefix/share/icons/hicolor/scalable/apps/$(sed -n 's/^Icon=//p' "$entry").svg"
done

# Every library is found, and none of them back in the build folder.
libraries=$(find "$prefix" -type f \( -executable -o -name '*.so' \) -exec ldd {} +)
if grep -F -e 'not found' -e "$build/" <<<"$libraries"; then
    exit 1
fi
