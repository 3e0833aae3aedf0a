#pragma once

#include "platform/base/releaser.h"
#include "platform/base/unique_fd.h"
#include "platform/media/sequencer/limiter.h"
#include "platform/media/sequencer/song.h"

#include <fluidsynth.h>

#include <memory>
#include <set>
#include <span>

namespace sequencer {

// FluidSynth with one SoundFont. One thread at a time may use it.
class Synth {
public:
    static constexpr int kRate = 44100;
    // Messages take effect between blocks of this many frames.
    static constexpr std::size_t kBlockFrames = 64;

    // Null when the SoundFont cannot be loaded.
    static std::unique_ptr<Synth> Load(const std::string& soundFont);

    const std::string& GetSoundFont() const { return m_soundFont; }

    // Silent, and as if it had never played, but with no instrument on any channel: a song selects
    // those that it sounds, and waits for the samples of no other. Those selected until now stay loaded
    // until the next reset, so that a song cued again does not read its own instruments again. The
    // effects are as they are this many frames into a song played through from its start.
    void Reset(std::uint64_t frame = 0);
    // The instrument that a reset gives this channel.
    void SelectResetInstrument(int channel);
    // Lets go of every instrument, so that a synthesiser that waits between songs holds no samples.
    void ReleaseInstruments();
    void Send(const Message& message, const Song& song);
    // Lets go of every key and pedal.
    void ReleaseNotes();
    // As the synthesiser gives it, which a dense song takes well past full scale.
    void Render(std::span<Frame> frames);
    // By every synthesiser on the calling thread, since it started; not the silence that a reset runs
    // through the chorus alone.
    static std::uint64_t CountFramesRendered();

private:
    // A bank and a program.
    using Instrument = std::pair<int, int>;

    explicit Synth(std::string soundFont);
    // Pins these, and only these, so that their samples stay loaded while no channel selects them.
    void KeepLoaded(std::set<Instrument> instruments);
    void ResetSelectingNothing();
    void RebuildEffects();
    void SwayChorusTo(std::uint64_t frame);
    void SendExclusive(std::string_view data);

    std::string m_soundFont;
    UniqueFd m_file;
    Owned<fluid_settings_t, delete_fluid_settings> m_settings;
    Owned<fluid_synth_t, delete_fluid_synth> m_synth;
    int m_soundFontId = FLUID_FAILED;
    // Pinned: by the last reset, those that were selected before it.
    std::set<Instrument> m_kept;
    // FluidSynth renders whole blocks and hands out what is left of the last one first.
    std::size_t m_framesIntoBlock = 0;
};

} // namespace sequencer
