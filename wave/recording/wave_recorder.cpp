/*
 * Records by passing a fixed set of buffers round between the input device and the message
 * handlers. Start makes the checks, opens the device and writes the header; the open message then
 * hands over the buffers, and each data message writes one and queues it again. Stop only switches
 * to draining, and the file is finished once the whole set is back. m_state decides which messages
 * count, and m_fault keeps what went wrong for ReportFault.
 */
#include "wave/recording/wave_recorder.h"

#include "platform/base/text.h"
#include "platform/gdi/resources.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_loop.h"
#include "wave/recording/disk_space.h"
#include "wave/recording/resources.h"

#include <algorithm>

namespace {

constexpr std::size_t kBufferCount = 8;
constexpr int kSmallestBuffer = 10240;
constexpr int kLargestBuffer = 65532;
constexpr std::uint64_t kLeastFreeSpace = kLargestBuffer;
constexpr int kInputsPerBuffer = 2;

// About a second of sound, in whole frames.
std::size_t GetBufferSize(const WaveFormat& format)
{
    // Both bounds are multiples of 4, the size of a 16-bit stereo frame, so clamping splits no
    // frame. 11025 Hz 8-bit mono gets 11025 bytes; 44100 Hz 16-bit stereo is cut from 176400 to
    // 65532, about 0.37 seconds.
    return std::clamp(format.GetBytesPerSecond(), kSmallestBuffer, kLargestBuffer);
}

} // namespace

const MessageMap& CWaveRecorder::GetMessageMap() const
{
    static const MessageMap map{&CStatic::GetMessageMap(),
                                {
                                    On(MM_WIM_OPEN, &CWaveRecorder::OnWimOpen),
                                    On(MM_WIM_DATA, &CWaveRecorder::OnWimData),
                                    On(MM_WIM_CLOSE, &CWaveRecorder::OnWimClose),
                                }};
    return map;
}

bool CWaveRecorder::Start(CWnd& owner, CWnd& pump, CRiffWriter file, const std::string& path,
                          const WaveFormat& format)
{
    // Set before the checks, because a refusal shows its box over the owner.
    m_owner = &owner;
    m_pumpWindow = &pump;
    if (!wavein::HasDevice())
        return Refuse(LoadString(IDS_NO_RECORDING_DEVICE), file);
    if (!CanRecordFormat(format))
        return Refuse(LoadString(IDS_FORMAT_NOT_SUPPORTED), file);
    if (GetFreeSpace(path) < kLeastFreeSpace)
        return Refuse(ReplaceFirst(LoadString(IDS_NO_DISK_SPACE), "%s", GetMountPoint(path)), file);
    if (!AllocateBuffers(GetBufferSize(format)))
        return Refuse(LoadString(IDS_NO_MEMORY), file);
    if (!OpenDevice(format, GetBufferSize(format), file))
        return false;
    // The header replaces what the file held, so it comes after all else that could refuse.
    if (!file.WriteHeader(format)) {
        // The device is open by now, so this refusal has to close it as well.
        m_input.Close();
        return Refuse(LoadString(IDS_CANNOT_WRITE), file);
    }
    m_file.emplace(std::move(file));
    m_fault = Fault::None;
    m_state = State::Opening;
    return true;
}

void CWaveRecorder::Stop()
{
    if (m_state != State::Recording)
        return;
    // Set before the reset, so that a buffer handled from here on is kept back and not queued
    // again.
    m_state = State::Draining;
    m_input.Reset();
}

void CWaveRecorder::FinishNow()
{
    // Does the work of an open message that has yet to arrive, since Stop acts only on a running
    // recording. When the message does come, the state has moved on and it is ignored.
    OnWimOpen();
    Stop();
    // Takes the buffers without waiting for their messages. Each pass puts one aside, and the last
    // one closes the recording, which ends the loop.
    while (m_state == State::Draining)
        OnWimData();
}

void CWaveRecorder::ReportFault()
{
    // Taken out, so that a fault is shown once.
    const Fault fault = std::exchange(m_fault, Fault::None);
    if (fault == Fault::WriteFailed)
        ShowBox(LoadString(IDS_CANNOT_WRITE), MB_ICONINFORMATION);
    else if (fault == Fault::DeviceLost)
        ShowBox(wavein::GetErrorText(wavein::Error::Lost), MB_ICONEXCLAMATION);
}

bool CWaveRecorder::AllocateBuffers(std::size_t size)
{
    try {
        // Eight buffers of at most 65532 bytes come to 524256 bytes.
        m_idleBuffers.assign(kBufferCount, wavein::Input::Buffer(size));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CWaveRecorder::OpenDevice(const WaveFormat& format, std::size_t bufferSize, CRiffWriter& file)
{
    const wavein::Error error = m_input.Open(GetSafeHwnd(), format.ToPcm(), bufferSize);
    if (error == wavein::Error::BadFormat)
        return Refuse(LoadString(IDS_DEVICE_REFUSES_FORMAT), file);
    if (error != wavein::Error::None) {
        m_idleBuffers.clear();
        file.Discard();
        ShowBox(wavein::GetErrorText(error), MB_ICONEXCLAMATION);
    }
    return error == wavein::Error::None;
}

void CWaveRecorder::OnWimOpen()
{
    if (m_state != State::Opening)
        return;
    // Leaves m_idleBuffers empty, so that draining can count the returning buffers up from zero.
    for (wavein::Input::Buffer& buffer : std::exchange(m_idleBuffers, {}))
        m_input.AddBuffer(std::move(buffer));
    m_state = State::Recording;
    m_input.Start();
}

void CWaveRecorder::OnWimData()
{
    if (m_state != State::Recording && m_state != State::Draining)
        return;
    wavein::Input::Buffer buffer = m_input.TakeBuffer();
    Write(buffer);
    // Checked after the write, so that the buffer in hand still reaches the file and a failed
    // write is not replaced by the lost device.
    if (m_fault == Fault::None && m_input.IsLost())
        m_fault = Fault::DeviceLost;
    // This turns Recording into Draining, so the branch below keeps this very buffer.
    if (m_fault != Fault::None)
        Stop();

    if (m_state == State::Draining) {
        m_idleBuffers.push_back(std::move(buffer));
        // The device may be closed only when it holds none of the buffers.
        if (m_idleBuffers.size() == kBufferCount)
            CloseRecording();
        return;
    }
    m_input.AddBuffer(std::move(buffer));
    m_owner->PostMessage(PM_RECORDPROGRESS, 0, static_cast<std::int64_t>(m_file->GetDataSize()));
    // Comes last, because the input handled here may stop the recording and change the state.
    if (m_pump)
        DispatchInputFor(*m_pumpWindow, kInputsPerBuffer);
}

void CWaveRecorder::OnWimClose()
{
    // A device closed by a refused start has no file.
    if (const auto file = std::exchange(m_file, std::nullopt))
        m_owner->PostMessage(PM_RECORDCLOSED, 0, static_cast<std::int64_t>(file->GetDataSize()));
}

void CWaveRecorder::Write(const wavein::Input::Buffer& buffer)
{
    // Whatever fitted after a failed write would follow a gap.
    if (m_fault != Fault::WriteFailed && !m_file->Write(buffer))
        m_fault = Fault::WriteFailed;
}

void CWaveRecorder::CloseRecording()
{
    m_idleBuffers.clear();
    m_input.Close();
    // A failure to finish the file outranks a lost device. m_file stays set until OnWimClose has
    // posted its size.
    if (!m_file->Finish())
        m_fault = Fault::WriteFailed;
    m_state = State::Idle;
}

bool CWaveRecorder::Refuse(const std::string& text, CRiffWriter& file)
{
    // Frees what AllocateBuffers may have set up; after an earlier refusal there is nothing to
    // free.
    m_idleBuffers.clear();
    // Before the box, which a program may not outlive.
    file.Discard();
    ShowBox(text, MB_ICONINFORMATION);
    return false;
}

void CWaveRecorder::ShowBox(const std::string& text, unsigned icon)
{
    MessageBeep();
    MessageBox(m_owner, text, LoadString(IDS_RECORDING_ERROR), MB_OK | icon);
}
