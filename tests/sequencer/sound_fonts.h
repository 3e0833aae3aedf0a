#pragma once

// The General MIDI SoundFonts that tests and measurements name, so that no result depends on the
// machine's default.
namespace sound_fonts {

// Small, from timgm6mb-soundfont.
constexpr char kTimGm6mb[] = "/usr/share/sounds/sf2/TimGM6mb.sf2";
// Large, and with much reverberation, from fluid-soundfont-gm.
constexpr char kFluidR3Gm[] = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

constexpr const char* kSoundFonts[] = {kTimGm6mb, kFluidR3Gm};

} // namespace sound_fonts
