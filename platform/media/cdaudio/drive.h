#pragma once

#include "platform/media/cdaudio/disc_reader.h"
#include "platform/media/cdaudio/protocol.h"
#include "platform/media/output_stream.h"

#include <atomic>

namespace cdaudio {

// A drive that plays by itself. One thread calls it, and no call waits for the disc. The reader's
// and the stream's threads only call `wake`, which asks that thread for a CatchUp.
class Drive : private sound::PcmSource {
public:
    Drive(std::unique_ptr<Mechanism> mechanism, std::function<void()> wake);

    MciError Obey(const Request& request);
    Report Describe() const;
    // The outcome of a play that has ended by itself since the last call.
    std::optional<MciError> CatchUp();

    bool IsPlaying() const { return m_playing; }

private:
    enum class Outcome { None, Heard, Lost };

    MciError Play(Extent stretch);
    void Stop();
    void MoveTray(bool open);
    bool TakeContents();
    Sector GetPosition() const;

    sound::PcmFormat GetFormat() const override;
    Chunk Read(std::span<std::byte> buffer) override;

    const std::function<void()> m_wake;
    DiscReader m_reader;
    std::optional<Contents> m_contents;
    Route m_route;
    Sector m_restingPosition = 0;
    bool m_playing = false;
    std::atomic<Outcome> m_outcome = Outcome::None;
    sound::OutputStream m_stream{sound::Source::Cd};
};

} // namespace cdaudio
