#pragma once

#include "platform/media/mci_driver.h"
#include "platform/media/output_stream.h"

namespace mci {

// The sound of one file. Cue and Read are never called at the same time.
class Decoder : public sound::PcmSource {
public:
    // In milliseconds. Read may go on a little beyond it, to let notes ring out.
    virtual std::uint32_t GetLength() const = 0;
    // Called before each play, and never just to measure: the next Read starts at this time, which is
    // 0 or less than the length. An error refuses the play.
    virtual MciError Cue(std::uint32_t milliseconds) = 0;
};

// The whole of a file driver's device but for the decoding. It counts in milliseconds.
std::unique_ptr<Device> MakeFileDevice(sound::Source source, std::unique_ptr<Decoder> decoder);

} // namespace mci
