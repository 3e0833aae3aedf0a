#include "platform/media/sequencer/kept_synth.h"

#include "platform/media/sequencer/sound_font.h"

#include <future>
#include <malloc.h>

namespace sequencer {
namespace {

std::unique_ptr<Synth> keptSynth;
// The one being made, and its SoundFont.
std::future<std::unique_ptr<Synth>> aheadSynth;
std::string aheadSoundFont;

std::unique_ptr<Synth> MakeReadySynth(const std::string& soundFont)
{
    std::unique_ptr<Synth> synth = Synth::Load(soundFont);
    // The instruments that a reset selects have their samples read now, not by the first play.
    if (synth)
        synth->Reset();
    // Reading leaves this thread's heap full of small freed blocks, whose pages would stay resident.
    malloc_trim(0);
    return synth;
}

} // namespace

void MakeSynthAhead()
{
    if (keptSynth || aheadSynth.valid())
        return;
    aheadSoundFont = GetSoundFont();
    aheadSynth = std::async(std::launch::async, MakeReadySynth, aheadSoundFont);
}

std::unique_ptr<Synth> TakeSynth(const std::string& soundFont)
{
    if (aheadSynth.valid()) {
        keptSynth = aheadSynth.get();
        // A SoundFont that has just failed to load is not read again for the same play.
        if (!keptSynth && aheadSoundFont == soundFont)
            return nullptr;
    }
    if (keptSynth && keptSynth->GetSoundFont() == soundFont)
        return std::move(keptSynth);
    keptSynth.reset();
    return Synth::Load(soundFont);
}

void KeepSynth(std::unique_ptr<Synth> synth)
{
    keptSynth = std::move(synth);
}

} // namespace sequencer
