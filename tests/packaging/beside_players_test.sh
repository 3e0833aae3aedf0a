#!/usr/bin/env bash
# Asks apt whether our packages install on a desktop that already has mpv and Audacious, without
# removing anything. Nothing is installed: apt simulates both installs against a dpkg status of our own.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/packages.sh"

players=(mpv audacious)

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
: >"$folder/empty"

# apt on a machine whose dpkg status is STATUS. The package cache is kept in memory, so the machine's
# own cache is left alone.
apt_on() {
    local command=$1 status=$2
    shift 2
    "$command" -o Dir::State::status="$status" -o Dir::Cache::pkgcache= "$@"
}

# Only Debian's package lists are needed; a machine that has none fetches them first.
has_lists() { apt_on apt-cache "$folder/empty" show "${players[@]}" >/dev/null 2>&1; }
if ! has_lists; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "apt has no package lists that hold ${players[*]}: run 'apt-get update' as root first." >&2
        exit 1
    fi
    if ! apt-get update -qq || ! has_lists; then
        echo "apt's package lists could not be fetched, so the install cannot be checked." >&2
        exit 1
    fi
fi

# The desktop: the players and all they pull in, recommended packages too, as a person's install has them.
if ! apt_on apt-get "$folder/empty" --simulate -o APT::Install-Recommends=true install "${players[@]}" \
    >"$folder/desktop.txt" 2>&1; then
    cat "$folder/desktop.txt" >&2
    echo "apt cannot install ${players[*]} on an empty machine." >&2
    exit 1
fi
mapfile -t installed < <(sed -nE 's/^Inst ([^ ]+) \(([^ ]+) .*/\1=\2/p' "$folder/desktop.txt")
apt_on apt-cache "$folder/empty" show "${installed[@]}" |
    awk '/^Package:/ { print; print "Status: install ok installed"; next } { print }' >"$folder/status"
count=$(grep -c '^Package:' "$folder/status")
if [ "$count" -ne ${#installed[@]} ]; then
    echo "The desktop's status holds $count packages, not ${#installed[@]}." >&2
    exit 1
fi

# What scripts/test installs there, with the sound servers that such a desktop, which has none, gets.
printf '%s\n' "${installed[@]%%=*}" >"$folder/names.txt"
is_installed() { grep -qxF "$1" "$folder/names.txt"; }
mapfile -t packages < <(missing_packages "${build_packages[@]}" "${rig_packages[@]}" "${test_packages[@]}" \
    $(PATH=/nonexistent rig_sound_packages))
if ! apt_on apt-get "$folder/status" --simulate --no-remove --no-install-recommends install "${packages[@]}" \
    >"$folder/ours.txt" 2>&1; then
    # apt's list of what it would remove, and its errors.
    awk '/^[^ ]/ { shown = /REMOVED/ } shown || /^[EW]: /' "$folder/ours.txt" >&2
    echo "Our packages do not install beside ${players[*]} ($count packages) without removing some." >&2
    exit 1
fi
echo "apt would install $(grep -c '^Inst ' "$folder/ours.txt") packages beside ${players[*]} ($count packages)" \
    "and remove none."
