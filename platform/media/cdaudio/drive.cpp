/*
 * Turns requests into plays of a route that the reader fetches and the stream pulls through Read.
 * When a play ends by itself, the stream's callback only notes the outcome and calls m_wake;
 * CatchUp then does the stopping on the owner's thread. The drive works from its own copy of the
 * contents, and replacing that copy stops the play.
 */
#include "platform/media/cdaudio/drive.h"

#include <utility>

namespace cdaudio {

Drive::Drive(std::unique_ptr<Mechanism> mechanism, std::function<void()> wake)
    : m_wake(std::move(wake)), m_reader(std::move(mechanism), m_wake)
{
}

MciError Drive::Obey(const Request& request)
{
    switch (request.command) {
    case Command::Status:
        return 0;
    case Command::Play:
        return Play(request.stretch);
    case Command::Stop:
        Stop();
        return 0;
    case Command::OpenTray:
    case Command::CloseTray:
        MoveTray(request.command == Command::OpenTray);
        return 0;
    }
    return MCIERR_UNSUPPORTED_FUNCTION;
}

Report Drive::Describe() const
{
    if (!m_contents)
        return {};
    const DriveMode atRest = m_contents->trayOpen ? DriveMode::TrayOpen : DriveMode::Stopped;
    return {.mode = m_playing ? DriveMode::Playing : atRest,
            .position = GetPosition(),
            .toc = m_contents->toc,
            .fault = m_contents->fault};
}

std::optional<MciError> Drive::CatchUp()
{
    // Noted first, because TakeContents may stop the play, which clears m_playing and any outcome.
    const bool wasPlaying = m_playing;
    if (TakeContents() && wasPlaying)
        return MCIERR_DEVICE_NOT_READY;
    const Outcome outcome = m_outcome;
    if (outcome == Outcome::None)
        return {};
    Stop();
    return outcome == Outcome::Heard ? 0 : MCIERR_NO_SOUND_SERVER;
}

MciError Drive::Play(Extent stretch)
{
    if (!m_contents || !m_contents->toc.HasDisc())
        return MCIERR_DEVICE_NOT_READY;
    const Toc& toc = m_contents->toc;
    if (stretch.start < toc.Whole().start || stretch.end > toc.Whole().end || stretch.end < stretch.start)
        return MCIERR_OUTOFRANGE;
    if (!toc.GetTrack(toc.FindTrack(stretch.start)).isAudio)
        return MCIERR_HARDWARE;

    Stop();
    m_route = Route(toc, stretch);
    // This comes before the stream starts: with the old empty route, a first Read would find
    // everything taken and report the end.
    m_reader.Follow(m_route);
    const MciError error = m_stream.Start(*this, [this](bool successful) {
        m_outcome = successful ? Outcome::Heard : Outcome::Lost;
        m_wake();
    });
    m_playing = !error;
    if (error)
        m_reader.Follow({});
    return error;
}

void Drive::Stop()
{
    m_stream.Stop();
    // Read while m_playing still holds, or GetPosition would give back the old resting position.
    m_restingPosition = GetPosition();
    m_playing = false;
    m_outcome = Outcome::None;
    m_reader.Follow({});
}

void Drive::MoveTray(bool open)
{
    m_reader.MoveTray(open);
    TakeContents();
}

// True when the disc is no longer the same.
bool Drive::TakeContents()
{
    const std::optional<Contents> contents = m_reader.GetContents();
    if (contents == m_contents)
        return false;
    Stop();
    m_contents = contents;
    // There are contents here, as the reader never goes back to nothing once it has some. This
    // follows Stop, which writes the resting position too.
    m_restingPosition = contents->toc.Whole().start;
    return true;
}

Sector Drive::GetPosition() const
{
    if (!m_playing)
        return m_restingPosition;
    // At 588 frames a sector, 1,500 frames heard are two whole sectors along the route.
    return m_route.Ahead(static_cast<Sector>(m_stream.GetFramesHeard() / kSamplesPerSector)).start;
}

sound::PcmFormat Drive::GetFormat() const
{
    return {kSampleRate, 2, sound::SampleType::Int16};
}

sound::PcmSource::Chunk Drive::Read(std::span<std::byte> buffer)
{
    const std::size_t frames = m_reader.Take(buffer) / GetFormat().GetFrameSize();
    // Asked after Take, so the chunk with the last bytes is already marked as the end.
    return {frames, m_reader.IsAllTaken() ? State::Ended : State::More};
}

} // namespace cdaudio
