# The Debian 12 packages that the other scripts need, and how they get them. Sourced, not run.

build_packages=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-qpa-plugins libgl-dev libxcb1-dev
    fonts-liberation2 libpulse-dev libsndfile1-dev libfluidsynth-dev timgm6mb-soundfont libcdio-dev pulseaudio-utils)

rig_packages=(libgtest-dev libgmock-dev xvfb openbox xdotool x11-utils x11-apps)

test_packages=(clang clang-format libclang-rt-14-dev sox desktop-file-utils fluid-soundfont-gm)

is_installed() {
    [ "$(dpkg-query --show --showformat='${db:Status-Status}' "$1" 2>/dev/null)" = installed ]
}

# Names a sound server only when the machine has none: on a PipeWire desktop, installing
# PulseAudio would replace the user's sound system.
sound_server_package() {
    command -v pulseaudio >/dev/null || command -v pipewire-pulse >/dev/null || echo pulseaudio
}

install_missing() {
    local package missing=() as_root=()
    for package in "$@"; do
        is_installed "$package" || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    echo "Installing ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -qq --yes --no-remove --no-install-recommends "${missing[@]}"
}
