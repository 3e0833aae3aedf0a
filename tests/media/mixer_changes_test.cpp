// Which volumes that the sound server tells of are the user's, without a server.

#include "platform/media/pulse/mixer_changes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <variant>

namespace auxiliary {

// As "left right", the way the profile holds it.
void PrintTo(const Volume& volume, std::ostream* out)
{
    *out << volume.left << ' ' << volume.right;
}

} // namespace auxiliary

namespace {

using auxiliary::Volume;

// Also what the server may tell of before a new stream has its real volume, so silence alone does
// not show that the user chose it.
constexpr Volume kSilent{};
constexpr Volume kStored{40000, 40000};
constexpr Volume kOther{20000, 50000};

// A stream is connected.
struct NewStream {};
// The server tells of the stream's volume, and this is what must be stored, if anything.
struct Told {
    Volume volume;
    std::optional<Volume> stores;
};
// The player's own slider stores a volume and sets it on the stream.
struct Slider {
    // MixerChanges is not told of this step. It can know the slider's volume only from the store
    // handed to Take.
    Volume volume;
};
using Step = std::variant<NewStream, Told, Slider>;

// In the cases with a stored volume, nothing is stored after a new stream until the server has
// told of that very volume; from then on a different one is the user's. With 40000 40000 stored,
// silence and 20000 50000 are passed over, 40000 40000 settles the stream, and a second 20000
// 50000 is stored.
TEST(MixerChanges, StoresWhatTheUserChangesAndNotWhatANewStreamFirstTellsOf)
{
    const struct {
        const char* name;
        std::optional<Volume> stored;
        std::vector<Step> steps;
    } cases[] = {
        {"PipeWire tells of a new stream as silent, then of its volume",
         kStored,
         {NewStream{}, Told{kSilent, {}}, Told{kStored, {}}, Told{kSilent, kSilent}}},
        {"the other server tells of its volume at once, and the user's first change is to silence",
         kStored,
         {NewStream{}, Told{kStored, {}}, Told{kSilent, kSilent}}},
        {"a stream made anew after the server came back starts silent too",
         kStored,
         {NewStream{}, Told{kStored, {}}, Told{kOther, kOther}, NewStream{}, Told{kSilent, {}},
          Told{kOther, {}}, Told{kSilent, kSilent}}},
        {"a new stream's first sound may be the server's own volume, not the one it was given",
         kStored,
         {NewStream{}, Told{kSilent, {}}, Told{kOther, {}}, Told{kStored, {}}, Told{kOther, kOther}}},
        {"a stream made at silence is told of as silent, and the user's first raise is stored",
         kSilent,
         {NewStream{}, Told{kSilent, {}}, Told{kStored, kStored}, NewStream{}, Told{kStored, {}},
          Told{kSilent, kSilent}, NewStream{}, Told{kSilent, {}}, Told{kOther, kOther}}},
        {"PipeWire first tells of a stream made at silence at full volume, or at the volume it remembers",
         kSilent,
         {NewStream{}, Told{auxiliary::FullVolume, {}}, Told{kSilent, {}}, Told{kStored, kStored},
          Told{kSilent, kSilent}, NewStream{}, Told{kStored, {}}, Told{kSilent, {}}, Told{kOther, kOther}}},
        {"with nothing stored, the server's full volume is not stored",
         std::nullopt,
         {NewStream{}, Told{kSilent, {}}, Told{auxiliary::FullVolume, {}}, Told{kOther, kOther}}},
        {"with nothing stored, what the server chose for the stream is stored",
         std::nullopt,
         {NewStream{}, Told{kOther, kOther}}},
        {"the slider's own change comes back, and is not stored again",
         kStored,
         {NewStream{}, Told{kStored, {}}, Slider{kOther}, Told{kOther, {}}, Told{kSilent, kSilent}}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Stands in for the profile: the steps change this copy and leave the case as it is.
        std::optional<Volume> store = test.stored;
        // Made once for a case and kept across its streams, so OnNewStream must undo what an
        // earlier stream had settled.
        pulse::MixerChanges changes;
        // Counted up before use, so a failure names its step from 1.
        int number = 0;
        for (const Step& step : test.steps) {
            SCOPED_TRACE(++number);
            if (std::holds_alternative<NewStream>(step)) {
                // Passes what is stored by now, not what the case began with: in the third case
                // the second stream is made at 20000 50000, and only that volume settles it.
                changes.OnNewStream(store);
            } else if (const auto* slider = std::get_if<Slider>(&step)) {
                // Only the store changes here. When the server then tells of the same volume, Take
                // finds it already stored and returns nothing.
                store = slider->volume;
            } else {
                const Told& told = std::get<Told>(step);
                const std::optional<Volume> stores = changes.Take(told.volume, store);
                // A mismatch does not end the case, and the store then follows what Take returned,
                // not what was expected. Later steps may fail as a result, so the first failing
                // step is the one to look at.
                EXPECT_EQ(stores, told.stores);
                if (stores)
                    store = stores;
            }
        }
    }
}

} // namespace
