#include "wave/recording/riff_writer.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr std::uint64_t kRiffSizeOffset = 4;
constexpr std::uint64_t kDataSizeOffset = 42;
constexpr std::uint64_t kHeaderSize = 46;
constexpr std::uint64_t kChunkHeaderSize = 8;
constexpr int kFormatBlockSize = 18;
constexpr int WAVE_FORMAT_PCM = 1;

std::string Word(std::uint64_t value)
{
    return {static_cast<char>(value), static_cast<char>(value >> 8)};
}

std::string DoubleWord(std::uint64_t value)
{
    return Word(value) + Word(value >> 16);
}

} // namespace

CRiffWriter::CRiffWriter(const std::string& path, std::uint64_t dataLimit)
    : m_file(open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666)), m_dataLimit(dataLimit)
{
    struct stat status {};
    if (fstat(m_file.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        m_file.Reset();
}

bool CRiffWriter::WriteHeader(const WaveFormat& format)
{
    m_blockAlign = format.GetBlockAlign();
    const std::string formatBlock = Word(WAVE_FORMAT_PCM) + Word(format.channels) + DoubleWord(format.rate) +
                                    DoubleWord(format.GetBytesPerSecond()) + Word(m_blockAlign) +
                                    Word(format.bits) + Word(0);
    const std::string header = "RIFF" + DoubleWord(0) + "WAVE" + "fmt " + DoubleWord(kFormatBlockSize) +
                               formatBlock + "data" + DoubleWord(0);
    return WriteAllAt(0, header) && ftruncate(m_file.Get(), kHeaderSize) == 0;
}

bool CRiffWriter::Write(std::span<const std::byte> samples)
{
    const auto fitting = samples.first(std::min<std::uint64_t>(samples.size(), m_dataLimit - m_dataSize));
    const std::size_t written = WriteAt(kHeaderSize + m_dataSize, fitting);
    m_dataSize += written - written % m_blockAlign;
    return written == samples.size();
}

bool CRiffWriter::Finish()
{
    // Only one-byte frames come to an odd size. With no room for the pad byte, the last one goes.
    const bool padded = m_dataSize % 2 == 0 || WriteAllAt(kHeaderSize + m_dataSize, std::string(1, '\0'));
    if (!padded)
        --m_dataSize;

    const std::uint64_t fileSize = kHeaderSize + m_dataSize + m_dataSize % 2;
    const bool trimmed = ftruncate(m_file.Get(), static_cast<off_t>(fileSize)) == 0;
    const bool sized = WriteAllAt(kDataSizeOffset, DoubleWord(m_dataSize)) &&
                       WriteAllAt(kRiffSizeOffset, DoubleWord(fileSize - kChunkHeaderSize));
    return fsync(m_file.Get()) == 0 && padded && trimmed && sized;
}

std::size_t CRiffWriter::WriteAt(std::uint64_t offset, std::span<const std::byte> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count =
            pwrite(m_file.Get(), bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (count > 0)
            done += static_cast<std::size_t>(count);
        else if (count == 0 || errno != EINTR)
            break;
    }
    return done;
}

bool CRiffWriter::WriteAllAt(std::uint64_t offset, const std::string& bytes)
{
    return WriteAt(offset, std::as_bytes(std::span(bytes))) == bytes.size();
}
