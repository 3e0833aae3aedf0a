/*
 * Opens a MIDI file for playing: the whole file is read into memory, parsed into a song, and the
 * song moved into a decoder that the new device plays from. A failure on the way leaves an error
 * code and no device.
 */
#include "platform/media/sequencer/kept_synth.h"
#include "platform/media/sequencer/midi_reader.h"
#include "platform/media/sequencer/song_decoder.h"

#include <filesystem>
#include <fstream>

namespace {

// Hours of dense music fit many times over. A larger file is something else, and is not read.
constexpr std::uintmax_t kLargestFile = 32 << 20;

MciError ReadWholeFile(const std::string& path, std::string& contents)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        return MCIERR_FILE_READ;
    // Checked before the buffer grows to that size; a file of exactly 33,554,432 bytes is still
    // read.
    if (size > kLargestFile)
        return MCIERR_INVALID_FILE;
    contents.resize(size);
    std::ifstream file(path, std::ios::binary);
    // Fails if the file shrank since it was measured; an empty one passes, and is left to ReadMidi
    // to turn down.
    return file.read(contents.data(), std::ssize(contents)) ? 0 : MCIERR_FILE_READ;
}

} // namespace

extern "C" void PRELOAD()
{
    sequencer::MakeSynthAhead();
}

extern "C" void OPENDEVICE(const std::string& element, mci::Opened& result)
{
    std::string contents;
    result.error = ReadWholeFile(element, contents);
    if (result.error)
        return;
    if (std::optional<sequencer::Song> song = sequencer::ReadMidi(contents))
        result.device =
            mci::MakeFileDevice(sound::Source::Midi, sequencer::MakeSongDecoder(std::move(*song)));
    else
        result.error = MCIERR_INVALID_FILE;
}
