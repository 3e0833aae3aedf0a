#include "platform/media/sequencer/kept_synth.h"

#include "platform/media/sequencer/sound_font.h"

#include <cstdlib>
#include <future>
#include <malloc.h>
#include <vector>

namespace sequencer {
namespace {

std::unique_ptr<Synth> keptSynth;
// The one being made, and its SoundFont.
std::future<std::unique_ptr<Synth>> aheadSynth;
std::string aheadSoundFont;
// The thread that makes it, which may still be tidying up once it has handed it over.
std::future<void> makingAhead;

// Reading a large SoundFont makes tens of thousands of small blocks. On a new thread's heap each new
// page of them costs a call into the kernel, thousands in all; a heap grown ahead costs one call for
// each of these blocks, and gives its pages back when they are freed. They are just small enough to
// come from the heap rather than from a mapping of their own.
void GrowHeapAhead()
{
    constexpr std::size_t kBlock = 120 << 10;
    constexpr std::size_t kHeap = 16 << 20;
    std::vector<void*> blocks(kHeap / kBlock);
    for (void*& block : blocks)
        block = std::malloc(kBlock);
    for (void* block : blocks)
        std::free(block);
}

// Hands the synthesiser over before it tidies up, so that the first play does not wait for that.
void MakeReadySynth(const std::string& soundFont, std::promise<std::unique_ptr<Synth>> ready)
{
    GrowHeapAhead();
    ready.set_value(Synth::Load(soundFont));
    // Reading leaves this thread's heap full of small freed blocks, whose pages would stay resident.
    malloc_trim(0);
}

} // namespace

void MakeSynthAhead()
{
    if (keptSynth || aheadSynth.valid())
        return;
    aheadSoundFont = GetSoundFont();
    std::promise<std::unique_ptr<Synth>> ready;
    aheadSynth = ready.get_future();
    makingAhead = std::async(std::launch::async, MakeReadySynth, aheadSoundFont, std::move(ready));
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
    synth->ReleaseInstruments();
    keptSynth = std::move(synth);
}

} // namespace sequencer
