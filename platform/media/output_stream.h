#pragma once

#include "platform/media/mci.h"
#include "platform/media/sound.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace sound {

class PcmSource {
public:
    enum class State { More, Ended, Failed };
    struct Chunk {
        std::size_t frames = 0;
        State state = State::More;
    };

    virtual ~PcmSource() = default;
    virtual PcmFormat GetFormat() const = 0;
    // Fills the start of the buffer, which is whole frames, at most a quarter of a second, and aligned
    // for any sample type. Called on the audio thread; Stop waits for it, so it must not wait for long.
    // A source with nothing ready gives 0 frames and More, and is asked again shortly.
    virtual Chunk Read(std::span<std::byte> buffer) = 0;
};

// Plays a PcmSource through the sound server, under the volume of one Source. Each play has a
// connection and an audio thread of its own, so a stopped stream costs nothing. The source is read
// about a second ahead of what is heard. A server that is back within its patience is not noticed:
// the play connects again and goes on from the frame heard, and the frames heard stand still
// meanwhile. One thread calls the methods.
class OutputStream {
public:
    // Called at most once, on the audio thread, and never after Stop has returned: true when the last
    // sample has been heard, false when the server stayed away or the source failed. It must not call the
    // stream.
    using Ended = std::function<void(bool successful)>;

    // Readies the source to be read from where the play begins.
    using Cue = std::function<MciError()>;

    explicit OutputStream(Source source);
    ~OutputStream();

    // Stops any earlier play first. `pcm` must live until Stop. A `cue` is called on this thread once the
    // stream has connected, so that a source that is slow to get ready keeps nothing else waiting; its
    // error comes before the stream's. After an error `ended` is not called.
    MciError Start(PcmSource& pcm, Ended ended, const Cue& cue = {});
    // Silent at once. The source is not touched afterwards.
    void Stop();

    // Started, and neither stopped nor ended.
    bool IsPlaying() const;
    // Since the last Start. It never goes back, and stays as it was after Stop or the end.
    std::uint64_t GetFramesHeard() const;

private:
    class Playback;

    Source m_source;
    std::unique_ptr<Playback> m_playback;
    std::uint64_t m_framesHeard = 0;
};

} // namespace sound
