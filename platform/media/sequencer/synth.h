#pragma once

#include "platform/base/releaser.h"
#include "platform/media/sequencer/song.h"

#include <fluidsynth.h>

#include <memory>
#include <span>

namespace sequencer {

struct Frame {
    float left;
    float right;
};

// FluidSynth with one SoundFont. One thread at a time may use it.
class Synth {
public:
    static constexpr int kRate = 44100;
    // Messages take effect between blocks of this many frames.
    static constexpr std::size_t kBlockFrames = 64;

    // Null when the SoundFont cannot be loaded.
    static std::unique_ptr<Synth> Load(const std::string& soundFont);

    const std::string& GetSoundFont() const { return m_soundFont; }

    // Silent, and as if it had never played.
    void Reset();
    void Send(const Message& message, const Song& song);
    // Lets go of every key and pedal.
    void ReleaseNotes();
    void Render(std::span<Frame> frames);

private:
    explicit Synth(std::string soundFont);
    void RebuildEffects();
    void SendExclusive(std::string_view data);

    std::string m_soundFont;
    Owned<fluid_settings_t, delete_fluid_settings> m_settings;
    Owned<fluid_synth_t, delete_fluid_synth> m_synth;
};

} // namespace sequencer
