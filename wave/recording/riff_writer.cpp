/*
 * Writes a PCM WAVE file at explicit offsets, so samples and header sizes can come from two
 * threads without a shared file position. WriteHeader cuts the file to a bare header and starts
 * the syncer. A Write that fits whole asks for a sync, after which the syncer's thread puts the
 * new size in the header. Finish stops that thread before it pads, trims and sets the sizes
 * itself; Discard stops it too, but leaves the sizes as they are.
 */
#include "wave/recording/riff_writer.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr std::uint64_t kRiffSizeOffset = 4;
constexpr std::uint64_t kDataSizeOffset = 42;
// 12 bytes of RIFF and WAVE, 8 + 18 of format chunk and 8 of data chunk header.
constexpr std::uint64_t kHeaderSize = 46;
constexpr std::uint64_t kChunkHeaderSize = 8;
constexpr int kFormatBlockSize = 18;
constexpr int WAVE_FORMAT_PCM = 1;
// Without O_TRUNC an existing file keeps its contents on opening. O_NONBLOCK keeps the open from
// hanging on a pipe that has no reader.
constexpr int kOpenFlags = O_WRONLY | O_CLOEXEC | O_NONBLOCK;

std::string Word(std::uint64_t value)
{
    return {static_cast<char>(value), static_cast<char>(value >> 8)};
}

std::string DoubleWord(std::uint64_t value)
{
    // Low byte first: 44100 is 0xAC44 and becomes 44 AC 00 00. Bits above the 32nd are dropped, so
    // callers keep sizes within the format's limit.
    return Word(value) + Word(value >> 16);
}

std::size_t WriteAt(int fd, std::uint64_t offset, std::span<const std::byte> bytes)
{
    // A short write is continued and an interrupted one repeated. Any other failure ends the loop,
    // and the result says how much fitted, which Write needs on a full disk.
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count =
            pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (count > 0)
            done += static_cast<std::size_t>(count);
        else if (count == 0 || errno != EINTR)
            break;
    }
    return done;
}

bool WriteAllAt(int fd, std::uint64_t offset, const std::string& bytes)
{
    return WriteAt(fd, offset, std::as_bytes(std::span(bytes))) == bytes.size();
}

// The file's length as the RIFF rule has it: with a pad byte after an odd data chunk.
std::uint64_t GetFileSize(std::uint64_t dataSize)
{
    return kHeaderSize + dataSize + dataSize % 2;
}

bool WriteSizes(int fd, std::uint64_t dataSize)
{
    // For 3 bytes of data the sizes are 3 and 46 + 3 + 1 - 8 = 42.
    return WriteAllAt(fd, kDataSizeOffset, DoubleWord(dataSize)) &&
           WriteAllAt(fd, kRiffSizeOffset, DoubleWord(GetFileSize(dataSize) - kChunkHeaderSize));
}

// With the name `made` when there was none, and only then.
UniqueFd OpenOrCreate(const std::string& path, std::string& made)
{
    UniqueFd file(open(path.c_str(), kOpenFlags));
    if (!file && errno == ENOENT) {
        // O_EXCL makes the call fail if the file has appeared meanwhile, so success proves that
        // this writer made it and may remove it.
        file.Reset(open(path.c_str(), kOpenFlags | O_CREAT | O_EXCL, 0666));
        if (file)
            made = path;
        // A link to a file yet to be made: the link is not ours to remove.
        else if (errno == EEXIST)
            file.Reset(open(path.c_str(), kOpenFlags | O_CREAT, 0666));
    }
    return file;
}

bool IsSameFile(int fd, const std::string& path)
{
    struct stat opened {};
    struct stat named {};
    // lstat looks at the name itself, so a link that has taken the file's place does not count as
    // the same file.
    return fstat(fd, &opened) == 0 && lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

} // namespace

CRiffWriter::CRiffWriter(const std::string& path, std::uint64_t dataLimit, SyncFile sync)
    : m_dataLimit(dataLimit), m_sync(std::move(sync))
{
    m_file = OpenOrCreate(path, m_madePath);
    struct stat status {};
    // A failed open ends here as well, since fstat fails on its descriptor. Devices and pipes are
    // turned down because the writer needs offsets and truncation.
    if (fstat(m_file.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        m_file.Reset();
}

bool CRiffWriter::WriteHeader(const WaveFormat& format)
{
    m_blockAlign = format.GetBlockAlign();
    const std::string formatBlock = Word(WAVE_FORMAT_PCM) + Word(format.channels) + DoubleWord(format.rate) +
                                    DoubleWord(format.GetBytesPerSecond()) + Word(m_blockAlign) +
                                    Word(format.bits) + Word(0);
    const std::string header = "RIFF" + DoubleWord(GetFileSize(0) - kChunkHeaderSize) + "WAVE" + "fmt " +
                               DoubleWord(kFormatBlockSize) + formatBlock + "data" + DoubleWord(0);
    // Old contents behind the header are cut off only after the header is written.
    if (!WriteAllAt(m_file.Get(), 0, header) || ftruncate(m_file.Get(), kHeaderSize) != 0)
        return false;
    // From here on Discard keeps the file, even if no sample follows.
    m_madePath.clear();
    // The thread's work touches only the descriptor, which outlives it, so the writer may move.
    m_syncer =
        std::make_unique<SampleSyncer>([fd = m_file.Get(), sync = m_sync] { return sync(fd); },
                                       [fd = m_file.Get()](std::uint64_t size) { WriteSizes(fd, size); });
    // The header itself, before any sample.
    m_syncer->Request(0);
    return true;
}

bool CRiffWriter::Write(std::span<const std::byte> samples)
{
    // The data size never exceeds the limit, so the subtraction cannot wrap.
    const auto fitting = samples.first(std::min<std::uint64_t>(samples.size(), m_dataLimit - m_dataSize));
    const std::size_t written = WriteAt(m_file.Get(), kHeaderSize + m_dataSize, fitting);
    // Of 11 bytes written in four-byte frames, 8 count. The other 3 stay in the file until the
    // next write covers them or Finish cuts them off.
    m_dataSize += written - written % m_blockAlign;
    const bool tookAll = written == samples.size();
    if (tookAll && m_syncer)
        m_syncer->Request(m_dataSize);
    return tookAll;
}

bool CRiffWriter::Finish()
{
    // The syncer is stopped and destroyed in this statement, so its thread cannot put an older
    // size over the final one.
    const bool synced = !m_syncer || std::exchange(m_syncer, nullptr)->Stop();

    // Only one-byte frames come to an odd size. With no room for the pad byte, the last one goes.
    const bool padded =
        m_dataSize % 2 == 0 || WriteAllAt(m_file.Get(), kHeaderSize + m_dataSize, std::string(1, '\0'));
    if (!padded)
        --m_dataSize;

    // The remaining steps run even if an earlier one failed, to leave the file as whole as
    // possible; the result reports any failure.
    const bool trimmed = ftruncate(m_file.Get(), static_cast<off_t>(GetFileSize(m_dataSize))) == 0;
    const bool sized = WriteSizes(m_file.Get(), m_dataSize);
    return fsync(m_file.Get()) == 0 && synced && padded && trimmed && sized;
}

bool CRiffWriter::SyncData(int fd)
{
    return fdatasync(fd) == 0;
}

void CRiffWriter::Discard()
{
    // The thread uses the descriptor, so it has to end before the file is closed.
    m_syncer.reset();
    // The name may belong to another file by now, and that one must not be removed.
    if (m_file && !m_madePath.empty() && IsSameFile(m_file.Get(), m_madePath))
        unlink(m_madePath.c_str());
    m_file.Reset();
}
