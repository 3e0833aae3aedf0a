#include "platform/desktop/packet.h"

#include <cstdlib>

// Only what a sender could have written is taken for a message.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view packet(reinterpret_cast<const char*>(data), size);
    const auto message = desktop::DecodeMessage(packet);
    if (message && (desktop::EncodeMessage(*message) != packet || desktop::DecodeReply(packet)))
        std::abort();
    desktop::DecodeReply(packet);
    return 0;
}
