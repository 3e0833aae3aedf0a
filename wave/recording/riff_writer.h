#pragma once

#include "platform/base/unique_fd.h"
#include "wave/recording/sample_syncer.h"
#include "wave/recording/wave_format.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

// Writes one RIFF WAVE file. From the header on, the file on disk is a whole WAVE file at every
// moment: its sizes follow the samples as they become durable, and are exact once it is finished.
class CRiffWriter {
public:
    // The RIFF size is 32 bits, and also counts 38 bytes of header.
    static constexpr std::uint64_t kFormatLimit = 0xFFFF'FFFF - 39;
    // True when what was written to the descriptor is on the disk. Runs on the writer's sync thread.
    using SyncFile = std::function<bool(int fd)>;

    // Creates the file if there is none. One that exists stays as it is until WriteHeader succeeds;
    // one that this writer made is removed again if it is discarded or dropped before that.
    explicit CRiffWriter(const std::string& path, std::uint64_t dataLimit = kFormatLimit,
                         SyncFile sync = SyncData);
    CRiffWriter(CRiffWriter&&) = default;
    CRiffWriter& operator=(CRiffWriter&&) = delete;
    ~CRiffWriter() { Discard(); }

    bool IsOpen() const { return static_cast<bool>(m_file); }
    bool WriteHeader(const WaveFormat& format);
    // False when the disk or the format did not take it all; the whole frames that fitted are kept.
    // What was taken whole is synced in the background, and then counted in the header.
    bool Write(std::span<const std::byte> samples);
    // Sets the exact sizes and waits for the disk.
    bool Finish();
    // Closes the file unfinished.
    void Discard();

    std::uint64_t GetDataSize() const { return m_dataSize; }

    static bool SyncData(int fd);

private:
    UniqueFd m_file;
    // Empty unless this writer made the file and has not written its header yet.
    std::string m_madePath;
    std::uint64_t m_dataLimit;
    SyncFile m_sync;
    std::uint64_t m_blockAlign = 1;
    std::uint64_t m_dataSize = 0;
    // After the descriptor, so that its thread has ended before the file is closed.
    std::unique_ptr<SampleSyncer> m_syncer;
};
