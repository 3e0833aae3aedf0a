#include "platform/media/sequencer/synth.h"

#include "platform/media/sequencer/sound_font.h"

#include <array>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

namespace sequencer {
namespace {

using namespace std::string_view_literals;

// An ordinary song is as loud as a player's should be: with either General MIDI SoundFont that the
// system offers, the middle half of songs comes out between 25 and 16 dB under full scale, and more
// than half never reach the limiter's ceiling. The limiter keeps a dense one under full scale.
constexpr double kGain = 0.5;
constexpr int kVoices = 128;
// The device that the exclusives in MIDI files are addressed to.
constexpr int kDeviceId = 0x10;
constexpr std::string_view kGsReset = "\x41\x10\x42\x12\x40\x00\x7F\x00\x41"sv;

// Added to the SoundFont's banks while a reset selects its instruments, so that it finds none.
constexpr int kOutOfReach = 1 << 14;

constexpr int kSustainPedal = 64;
constexpr int kSostenutoPedal = 66;

thread_local std::uint64_t t_framesRendered = 0;

fluid_settings_t* NewSettings()
{
    // Failures reach the user as MCI errors; the rest is chatter about each file's oddities.
    for (const int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO})
        fluid_set_log_function(level, nullptr, nullptr);

    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", Synth::kRate);
    fluid_settings_setnum(settings, "synth.gain", kGain);
    fluid_settings_setint(settings, "synth.polyphony", kVoices);
    fluid_settings_setint(settings, "synth.device-id", kDeviceId);
    fluid_settings_setint(settings, "synth.threadsafe-api", 0);
    // Only the instruments in use take memory and loading time.
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    return settings;
}

} // namespace

Synth::Synth(std::string soundFont)
    : m_soundFont(std::move(soundFont)), m_settings(NewSettings()), m_synth(new_fluid_synth(m_settings.get()))
{
}

std::unique_ptr<Synth> Synth::Load(const std::string& soundFont)
{
    if (!IsSoundFont(soundFont))
        return nullptr;
    std::unique_ptr<Synth> synth(new Synth(soundFont));
    if (!synth->m_synth)
        return nullptr;
    // The synthesiser opens the file again for each instrument that a song first sounds. Through the
    // descriptor that this keeps, it reads the file that it loaded, even once that has been removed or
    // replaced.
    synth->m_file.Reset(open(soundFont.c_str(), O_RDONLY | O_CLOEXEC));
    if (!synth->m_file)
        return nullptr;
    const std::string kept = "/proc/self/fd/" + std::to_string(synth->m_file.Get());
    const bool canKeep = access(kept.c_str(), R_OK) == 0;
    synth->m_soundFontId = fluid_synth_sfload(synth->m_synth.get(), (canKeep ? kept : soundFont).c_str(), 0);
    if (synth->m_soundFontId == FLUID_FAILED)
        return nullptr;
    return synth;
}

void Synth::Reset(std::uint64_t frame)
{
    // A system reset alone lets the voices die away, into the reverberation that it has just cleared.
    // They end in the block after the one in hand.
    for (int channel = 0; channel < kChannelCount; ++channel)
        fluid_synth_all_sounds_off(m_synth.get(), channel);
    std::array<Frame, 2 * kBlockFrames> discarded;
    Render(discarded);

    std::set<Instrument> selected;
    for (int channel = 0; channel < kChannelCount; ++channel) {
        if (fluid_preset_t* preset = fluid_synth_get_channel_preset(m_synth.get(), channel))
            selected.emplace(fluid_preset_get_banknum(preset), fluid_preset_get_num(preset));
    }
    KeepLoaded(std::move(selected));
    ResetSelectingNothing();
    RebuildEffects();
    Render(discarded);
    // The rest of the block in hand, so that what is sent next takes effect at the very next frame,
    // however much was rendered before.
    Render(std::span(discarded).first((kBlockFrames - m_framesIntoBlock) % kBlockFrames));
    SwayChorusTo(frame);
}

void Synth::SelectResetInstrument(int channel)
{
    // A reset leaves each channel at program 0 of the bank that suits it, percussion or melody.
    fluid_synth_program_change(m_synth.get(), channel, 0);
}

void Synth::ReleaseInstruments()
{
    ResetSelectingNothing();
    KeepLoaded({});
}

void Synth::KeepLoaded(std::set<Instrument> instruments)
{
    for (const auto& [bank, program] : instruments) {
        if (!m_kept.contains({bank, program}))
            fluid_synth_pin_preset(m_synth.get(), m_soundFontId, bank, program);
    }
    // Those that no channel has selected are unloaded.
    for (const auto& [bank, program] : m_kept) {
        if (!instruments.contains({bank, program}))
            fluid_synth_unpin_preset(m_synth.get(), m_soundFontId, bank, program);
    }
    m_kept = std::move(instruments);
}

void Synth::ResetSelectingNothing()
{
    fluid_synth_set_bank_offset(m_synth.get(), m_soundFontId, kOutOfReach);
    // It would also keep the way of selecting banks that the last file asked for.
    SendExclusive(kGsReset);
    fluid_synth_system_reset(m_synth.get());
    fluid_synth_set_bank_offset(m_synth.get(), m_soundFontId, 0);
}

void Synth::RebuildEffects()
{
    // A reset empties the delay lines of the reverberation, but not its filters and modulators, which
    // go on feeding the lines with what the last song left in them. Setting the rate builds the
    // effects anew, silent and in the same state whatever came before. It is deprecated only as a
    // change of rate while playing.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    fluid_synth_set_sample_rate(m_synth.get(), kRate);
#pragma GCC diagnostic pop
}

// The chorus is most of what some instruments sound, and its sway sets how loud they are from moment to
// moment. Built anew, it sways from the start of its period, as at the start of a song played through;
// so that a place reached otherwise sounds as there, silence is run through it alone to the same point
// of the period, whole blocks of it. The reverberation, which hardly changes with its own sway, is left
// out, which halves the cost: at most a millisecond or so for the period of a few seconds.
void Synth::SwayChorusTo(std::uint64_t frame)
{
    double speed = 0;
    if (fluid_synth_get_chorus_group_speed(m_synth.get(), 0, &speed) != FLUID_OK || speed <= 0)
        return;
    const auto period = static_cast<std::uint64_t>(std::lround(kRate / speed));
    std::uint64_t left = frame % period / kBlockFrames * kBlockFrames;
    if (left == 0)
        return;
    fluid_synth_reverb_on(m_synth.get(), -1, 0);
    std::array<Frame, 16 * kBlockFrames> silence;
    for (; left > 0; left -= std::min<std::uint64_t>(left, silence.size())) {
        const auto count = static_cast<int>(std::min<std::uint64_t>(left, silence.size()));
        fluid_synth_write_float(m_synth.get(), count, silence.data(), 0, 2, silence.data(), 1, 2);
    }
    fluid_synth_reverb_on(m_synth.get(), -1, 1);
}

void Synth::Send(const Message& message, const Song& song)
{
    fluid_synth_t* synth = m_synth.get();
    switch (message.kind) {
    case Kind::NoteOff:
        fluid_synth_noteoff(synth, message.channel, message.data1);
        break;
    case Kind::NoteOn:
        fluid_synth_noteon(synth, message.channel, message.data1, message.data2);
        break;
    case Kind::KeyPressure:
        fluid_synth_key_pressure(synth, message.channel, message.data1, message.data2);
        break;
    case Kind::Controller:
        fluid_synth_cc(synth, message.channel, message.data1, message.data2);
        break;
    case Kind::Program:
        fluid_synth_program_change(synth, message.channel, message.data1);
        break;
    case Kind::ChannelPressure:
        fluid_synth_channel_pressure(synth, message.channel, message.data1);
        break;
    case Kind::PitchBend:
        fluid_synth_pitch_bend(synth, message.channel, message.data2 << 7 | message.data1);
        break;
    case Kind::SystemExclusive:
        SendExclusive(song.exclusives[message.exclusive]);
        break;
    }
}

void Synth::SendExclusive(std::string_view data)
{
    fluid_synth_sysex(m_synth.get(), data.data(), static_cast<int>(data.size()), nullptr, nullptr, nullptr,
                      0);
}

void Synth::ReleaseNotes()
{
    for (int channel = 0; channel < kChannelCount; ++channel) {
        fluid_synth_cc(m_synth.get(), channel, kSustainPedal, 0);
        fluid_synth_cc(m_synth.get(), channel, kSostenutoPedal, 0);
        fluid_synth_all_notes_off(m_synth.get(), channel);
    }
}

std::uint64_t Synth::CountFramesRendered()
{
    return t_framesRendered;
}

void Synth::Render(std::span<Frame> frames)
{
    fluid_synth_write_float(m_synth.get(), static_cast<int>(frames.size()), frames.data(), 0, 2,
                            frames.data(), 1, 2);
    m_framesIntoBlock = (m_framesIntoBlock + frames.size()) % kBlockFrames;
    t_framesRendered += frames.size();
}

} // namespace sequencer
