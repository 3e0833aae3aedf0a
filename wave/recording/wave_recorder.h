#pragma once

#include "platform/ui/static.h"
#include "wave/recording/riff_writer.h"

// Posted to the recorder's owner. lParam: the sample bytes written so far.
constexpr MessageId PM_RECORDPROGRESS = WM_USER + 13;
constexpr MessageId PM_RECORDCLOSED = WM_USER + 14;

// Records from wave input into a file. It is a control only so that the device has a window to tell.
class CWaveRecorder : public CStatic {
public:
    ~CWaveRecorder() override { FinishNow(); }

    // False after it has told the user why not; the file is then as it was. Input for `pump` is
    // handled after each buffer, ahead of whatever else waits.
    bool Start(CWnd& owner, CWnd& pump, CRiffWriter file, const std::string& path, const WaveFormat& format);
    // The rest of the sound is written as the buffers come back; then PM_RECORDCLOSED is posted.
    void Stop();
    // Writes the rest and finishes the file before it returns, for a program that is about to end.
    void FinishNow();
    // Tells the user what cut the last recording short, if anything did.
    void ReportFault();

    void SetPump(bool pump) { m_pump = pump; }

protected:
    const MessageMap& GetMessageMap() const override;

private:
    enum class State { Idle, Opening, Recording, Draining };
    enum class Fault { None, DeviceLost, WriteFailed };

    bool AllocateBuffers(std::size_t size);
    bool OpenDevice(const WaveFormat& format, std::size_t bufferSize, CRiffWriter& file);
    void OnWimOpen();
    void OnWimData();
    void OnWimClose();
    void Write(const wavein::Input::Buffer& buffer);
    void CloseRecording();
    bool Refuse(const std::string& text, CRiffWriter& file);
    void ShowBox(const std::string& text, unsigned icon);

    CWnd* m_owner = nullptr;
    CWnd* m_pumpWindow = nullptr;
    bool m_pump = true;
    State m_state = State::Idle;
    Fault m_fault = Fault::None;
    wavein::Input m_input;
    // Those of the rotation that the device does not have.
    std::vector<wavein::Input::Buffer> m_idleBuffers;
    std::optional<CRiffWriter> m_file;
};
