#pragma once

#include <cstdint>
#include <string_view>

namespace sequencer {

// Takes values from the front of some bytes. What lies past their end reads as zero, and is remembered.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : m_rest(bytes) {}

    bool IsAtEnd() const { return m_rest.empty(); }
    bool HasFailed() const { return m_failed; }
    std::uint8_t Peek() const { return IsAtEnd() ? 0 : static_cast<std::uint8_t>(m_rest.front()); }

    // As many of them as there are.
    std::string_view Bytes(std::size_t count)
    {
        m_failed = m_failed || count > m_rest.size();
        const std::string_view bytes = m_rest.substr(0, count);
        m_rest.remove_prefix(bytes.size());
        return bytes;
    }

    std::uint8_t Byte()
    {
        const std::uint8_t byte = Peek();
        Bytes(1);
        return byte;
    }

    std::uint32_t BigEndian(int size)
    {
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i)
            value = value << 8 | Byte();
        return value;
    }

    std::uint32_t LittleEndian(int size)
    {
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i)
            value |= std::uint32_t{Byte()} << 8 * i;
        return value;
    }

    // Seven bits a byte, in at most four bytes; all but the last have the top bit set.
    std::uint32_t VariableLength()
    {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t byte = Byte();
            value = value << 7 | (byte & 0x7F);
            if (byte < 0x80)
                return value;
        }
        m_failed = true;
        return 0;
    }

private:
    std::string_view m_rest;
    bool m_failed = false;
};

} // namespace sequencer
