/*
 * Keeps a list in two orders at once: the vector's sequence is the list order, and each entry's
 * number is its turn to play. Stepping only moves m_current, which is an order number, and
 * FindOrder searches for the entry that bears it. Shuffling deals out new numbers and leaves the
 * entries in place.
 */
#include "shell/playlist.h"

#include "platform/base/path.h"

#include <algorithm>

namespace {

// A linear congruential generator of our own, so that a seed gives the same order everywhere.
class ShuffleGenerator {
public:
    // Only the low 16 bits of the time count, so there are 65536 possible sequences.
    explicit ShuffleGenerator(std::time_t now) : m_state(static_cast<std::uint16_t>(now)) {}

    unsigned Draw()
    {
        // The unsigned 32-bit overflow is part of the generator. The result lies in 0 to 32767.
        m_state = m_state * 214013 + 2531011;
        return (m_state >> 16) & 0x7FFF;
    }

private:
    std::uint32_t m_state;
};

} // namespace

std::string CPlaylistEntry::GetFileTitle() const
{
    return ::GetFileTitle(path);
}

int CPlaylist::GetOrderAt(int index) const
{
    // In a list of 3, index 7 gives the last entry. An empty list makes the index -1, and at()
    // throws.
    return m_entries.at(std::min(index, GetCount() - 1)).order;
}

std::optional<PlaylistCue> CPlaylist::FindOrder(int order) const
{
    for (int index = 0; index < GetCount(); ++index) {
        if (m_entries[index].order == order)
            return PlaylistCue{order, index + 1, m_entries[index].path};
    }
    return std::nullopt;
}

void CPlaylist::Append(int order, std::string path)
{
    m_entries.push_back({order, std::move(path)});
}

void CPlaylist::Append(std::string path)
{
    Append(GetCount() + 1, std::move(path));
}

void CPlaylist::RemoveAt(int index)
{
    // Closes the gap in the numbers: removing the entry numbered 1 from 3, 1, 2 leaves 2, 1.
    const int removed = m_entries.at(index).order;
    m_entries.erase(m_entries.begin() + index);
    for (CPlaylistEntry& entry : m_entries) {
        if (entry.order > removed)
            --entry.order;
    }
}

void CPlaylist::Move(int from, int to)
{
    CPlaylistEntry entry = std::move(m_entries.at(from));
    m_entries.erase(m_entries.begin() + from);
    m_entries.insert(m_entries.begin() + to, std::move(entry));
}

void CPlaylist::CopyTo(CPlaylist& destination) const
{
    const int current = destination.m_current;
    destination = *this;
    destination.m_current = current;
}

int CPlaylist::SetCurrent(int order)
{
    return m_current = std::clamp(order, 0, GetCount());
}

std::optional<PlaylistCue> CPlaylist::GetNext()
{
    // At the end the first step gives 0 and the second 1. An empty list stays at 0 and yields
    // nothing.
    if (StepNext() == 0 && m_repeat)
        StepNext();
    return GetCurrent();
}

int CPlaylist::StepNext()
{
    if (IsEmpty())
        return 0;
    return m_current = m_current < GetCount() ? m_current + 1 : 0;
}

int CPlaylist::StepPrev()
{
    // From 1 it goes to 0, before the first entry, and stays there.
    return IsEmpty() || m_current == 0 ? 0 : --m_current;
}

void CPlaylist::Shuffle(std::time_t now)
{
    if (IsEmpty())
        return;
    // 0 marks an entry that has not drawn a number yet.
    for (CPlaylistEntry& entry : m_entries)
        entry.order = 0;

    // Each number draws an entry. Those that draw a taken one fill the gaps from the top.
    ShuffleGenerator generator(now);
    std::vector<int> leftOver;
    for (int order = 1; order <= GetCount(); ++order) {
        CPlaylistEntry& drawn = m_entries[generator.Draw() % m_entries.size()];
        if (drawn.order == 0)
            drawn.order = order;
        else
            leftOver.push_back(order);
    }
    // Every number left over matches one entry without a number, so next cannot run past the end.
    // If three entries are drawn as first, first, third, number 2 is left over and goes to the
    // second.
    auto next = leftOver.begin();
    for (CPlaylistEntry& entry : m_entries) {
        if (entry.order == 0)
            entry.order = *next++;
    }
    m_shuffled = true;
    m_current = 0;
}

void CPlaylist::Unshuffle()
{
    if (IsEmpty())
        return;
    Renumber();
    m_current = 0;
}

void CPlaylist::Renumber()
{
    int order = 0;
    for (CPlaylistEntry& entry : m_entries)
        entry.order = ++order;
    m_shuffled = false;
}

void CPlaylist::SetSuperseded(bool superseded)
{
    m_supersededCount = superseded ? std::optional(GetCount()) : std::nullopt;
}
