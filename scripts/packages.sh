# The Debian 12 packages that the other scripts need, and how they get them. Sourced, not run.

# An entry "a|b" is met by either package, and installs a.
# libfluidsynth-dev takes either JACK's headers. Left to choose, apt takes those of JACK 1, whose library
# cannot stay beside the JACK 2 one that desktops and their players have; a machine with JACK 1's keeps them.
build_packages=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-qpa-plugins libgl-dev libxcb1-dev
    fonts-liberation2 libpulse-dev libsndfile1-dev libfluidsynth-dev 'libjack-jackd2-dev|libjack-dev'
    timgm6mb-soundfont libcdio-dev pulseaudio-utils)

rig_packages=(libgtest-dev libgmock-dev xvfb openbox icewm xfwm4 dbus-daemon mutter metacity xdotool x11-utils x11-apps xclip)

test_packages=(clang clang-format clang-tidy libclang-rt-14-dev sox desktop-file-utils fluid-soundfont-gm)

is_installed() {
    [ "$(dpkg-query --show --showformat='${db:Status-Status}' "$1" 2>/dev/null)" = installed ]
}

# Names a sound server only when the machine has none: on a PipeWire desktop, installing
# PulseAudio would replace the user's sound system.
sound_server_package() {
    command -v pulseaudio >/dev/null || command -v pipewire-pulse >/dev/null || echo pulseaudio
}

# The packages that the entries need and the machine lacks, one a line.
missing_packages() {
    local entry choice choices
    for entry in "$@"; do
        IFS='|' read -ra choices <<<"$entry"
        for choice in "${choices[@]}"; do
            ! is_installed "$choice" || continue 2
        done
        echo "${choices[0]}"
    done
}

install_missing() {
    local missing as_root=()
    mapfile -t missing < <(missing_packages "$@")
    [ ${#missing[@]} -gt 0 ] || return 0
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    echo "Installing ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -qq --yes --no-remove --no-install-recommends "${missing[@]}"
}

# The test rig runs each sound test under a private PulseAudio and a private PipeWire. A server is
# not added beside a desktop's own server of the other kind, which the next login would start as
# well; there the tests say that those of the missing one do not run.
rig_sound_packages() {
    command -v pipewire-pulse >/dev/null || echo pulseaudio
    command -v pulseaudio >/dev/null || echo pipewire wireplumber pipewire-pulse
}
