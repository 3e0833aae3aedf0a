#include "platform/desktop/packet.h"

#include "platform/desktop/window_table.h"

#include <cstring>

namespace desktop {
namespace {

enum class Kind : std::uint32_t { Post = 0x31505651, Send = 0x31535651, Reply = 0x31525651 };

// The text follows it.
struct Header {
    Kind kind;
    WindowHandle window;
    MessageId id;
    std::int64_t wParam;
    std::int64_t lParam;
    std::uint64_t textSize;
};

std::string Pack(Header header, const std::string& text)
{
    header.textSize = text.size();
    return std::string(reinterpret_cast<const char*>(&header), sizeof header) + text;
}

std::optional<Header> ReadHeader(std::string_view packet)
{
    Header header;
    if (packet.size() < sizeof header || packet.size() > kLargestPacket)
        return std::nullopt;
    std::memcpy(&header, packet.data(), sizeof header);
    return header.textSize == packet.size() - sizeof header ? std::optional(header) : std::nullopt;
}

// The parameters of the others describe this process's own devices, timers and memory.
bool MayCrossProcesses(MessageId id)
{
    return id >= WM_USER || id == WM_ACTIVATE || id == WM_CLOSE || id == WM_COMMAND || id == WM_SYSCOMMAND ||
           id == WM_PLACEMENTCHANGED;
}

} // namespace

std::string EncodeMessage(const Message& message)
{
    const Kind kind = message.replyToken != 0 ? Kind::Send : Kind::Post;
    return Pack({kind, message.window, message.id, message.wParam, message.lParam}, message.text);
}

std::optional<Message> DecodeMessage(std::string_view packet)
{
    const auto header = ReadHeader(packet);
    if (!header || (header->kind != Kind::Post && header->kind != Kind::Send))
        return std::nullopt;
    if (header->window == 0 || header->window >= kFirstPrivateWindow || !MayCrossProcesses(header->id))
        return std::nullopt;
    return Message{.window = header->window,
                   .id = header->id,
                   .wParam = header->wParam,
                   .lParam = header->lParam,
                   .text = std::string(packet.substr(sizeof(Header))),
                   .replyToken = header->kind == Kind::Send};
}

std::string EncodeReply(const Reply& reply)
{
    return Pack({.kind = Kind::Reply, .wParam = reply.value}, reply.text);
}

std::optional<Reply> DecodeReply(std::string_view packet)
{
    const auto header = ReadHeader(packet);
    if (!header || header->kind != Kind::Reply)
        return std::nullopt;
    return Reply{header->wParam, std::string(packet.substr(sizeof(Header)))};
}

} // namespace desktop
