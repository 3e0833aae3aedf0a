#pragma once

#include "platform/media/aux_device.h"
#include "platform/media/pulse/connection.h"
#include "platform/media/pulse/mixer_changes.h"

// A source's volume is that of its streams in the sound server. Between streams it rests in
// volume.ini, since servers differ in what they remember and one may not be running: each stream
// starts at the stored volume, and stores what the desktop's mixer makes of it.
namespace pulse {

auxiliary::Volume GetSourceVolume(sound::Source source);
// Also reaches the source's streams in other processes.
void SetSourceVolume(sound::Source source, auxiliary::Volume volume);

// Ties one playback stream to its source's volume.
class StreamVolume {
public:
    explicit StreamVolume(sound::Source source);

    // The stored volume. Nothing while none has been stored: the server then chooses.
    std::optional<pa_cvolume> GetInitial(pa_stream* stream) const;
    // From now on, and for as long as the connection turns.
    void Follow(pa_context* context, pa_stream* stream);

private:
    void Ask(pa_context* context);
    void OnAnswer(const pa_sink_input_info& info);

    sound::Source m_source;
    MixerChanges m_changes;
    std::uint32_t m_streamIndex = PA_INVALID_INDEX;
};

} // namespace pulse
