#pragma once

#include "platform/base/unique_fd.h"
#include "wave/recording/wave_format.h"

#include <cstdint>
#include <span>
#include <string>

// Writes one RIFF WAVE file.
class CRiffWriter {
public:
    // The RIFF size is 32 bits, and also counts 38 bytes of header.
    static constexpr std::uint64_t kFormatLimit = 0xFFFF'FFFF - 39;

    // Creates the file if there is none. One that exists stays as it is until WriteHeader succeeds.
    explicit CRiffWriter(const std::string& path, std::uint64_t dataLimit = kFormatLimit);

    bool IsOpen() const { return static_cast<bool>(m_file); }
    bool WriteHeader(const WaveFormat& format);
    // False when the disk or the format did not take it all; the whole frames that fitted are kept.
    bool Write(std::span<const std::byte> samples);
    // Sets the chunk sizes and waits for the disk.
    bool Finish();

    std::uint64_t GetDataSize() const { return m_dataSize; }

private:
    std::size_t WriteAt(std::uint64_t offset, std::span<const std::byte> bytes);
    bool WriteAllAt(std::uint64_t offset, const std::string& bytes);

    UniqueFd m_file;
    std::uint64_t m_dataLimit;
    std::uint64_t m_blockAlign = 1;
    std::uint64_t m_dataSize = 0;
};
